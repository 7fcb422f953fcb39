/*
 * Works out draft payslips from an employee's record and checks the text of a pay period.
 * payslipFor gathers the basic salary and the allowance and deduction lines, takes the social
 * security off, has monthlyPaye tax the rest band by band, and rounds the results only at the end.
 * Nothing is stored here: the finished object goes back to the caller, who has to keep it.
 */
#include "payroll_records.h"

#include "json_members.h"
#include "product_records.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <array>
#include <limits>
#include <utility>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Each band is the width of its slice and its rate, applied in order.
constexpr std::array<std::pair<double, double>, 7> kTaxBands{{
    {490, 0},
    {110, 0.05},
    {130, 0.10},
    {3166.67, 0.175},
    {16000, 0.25},
    {30520, 0.30},
    {std::numeric_limits<double>::infinity(), 0.35},
}};

// The employee's lines as a payslip keeps them, and their total.
std::pair<bj::array, double> payslipLines(const bj::object &employee, std::string_view key)
{
    bj::array lines;
    double total = 0;
    const bj::value *list = employee.if_contains(key);
    // A missing list, or one that is no array, means no lines and a total of 0; entries that are
    // not objects are passed over below.
    if (!list || !list->is_array())
        return {lines, 0};
    for (const bj::value &v : list->get_array()) {
        if (!v.is_object())
            continue;
        // Each amount is rounded before it is added, so the total agrees with the lines shown: two
        // of 10.004 give 10.00 twice and 20.00, not 20.01.
        const double amount = roundCents(tandivo::json::numberOr(v.get_object(), "amount", 0));
        lines.push_back(
            bj::object{{"name", textMember(v.get_object(), "name").value_or("")}, {"amount", amount}});
        total += amount;
    }
    // Rounded once more because sums of cents drift in binary, as 0.1 + 0.2 does.
    return {lines, roundCents(total)};
}

// Keeps the member in the payslip as an explicit null when the employee has no such text.
bj::value textOrNull(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v && v->is_string() ? *v : bj::value(nullptr);
}

} // namespace

double monthlyPaye(double taxable)
{
    double remaining = taxable < 0 ? 0 : taxable;
    double tax = 0;
    // A taxable 1000 fills the first three bands (0, 5.50 and 13.00) and leaves 270 for the 17.5%
    // band (47.25), 65.75 in all. The last band has no upper end, so whatever remains is always
    // taxed. The result is left unrounded for payslipFor.
    for (const auto &[width, rate] : kTaxBands) {
        if (remaining <= 0)
            break;
        const double taken = remaining >= width ? width : remaining;
        tax += rate * taken;
        remaining -= taken;
    }
    return tax;
}

bj::object payslipFor(const bj::object &employee, const std::string &period, int64_t now)
{
    const double basic = roundCents(tandivo::json::numberOr(employee, "basicSalary", 0));
    auto [allowances, allowanceTotal] = payslipLines(employee, "allowances");
    auto [deductions, deductionTotal] = payslipLines(employee, "deductions");
    // Worked out unrounded, as the application's estimate is; each stored
    // figure is its own exact amount rounded to cents.
    const double ssnitExact = basic * 0.055;
    // Social security is reckoned on the basic salary alone, while allowances are taxed in full. A
    // basic salary of 2000 without allowances gives 110 of social security, 1890 taxable and
    // 221.50 of tax.
    const double taxable = (allowanceTotal + basic) - ssnitExact;
    const double payeExact = monthlyPaye(taxable < 0 ? 0 : taxable);
    const double gross = roundWorkedCents(basic + allowanceTotal);
    const double ssnitEmployee = roundWorkedCents(ssnitExact);
    const double paye = roundWorkedCents(payeExact);
    // Other deductions come off after the tax and do not lower it. Since the unrounded figures are
    // used, the net can differ by a cent from what the rounded ones on the payslip would give.
    const double netPay = roundWorkedCents(taxable - payeExact - deductionTotal);
    const std::string employeeId = textMember(employee, "id").value_or("");
    // The employee's details are copied in, so later edits leave the payslip alone; the ledger
    // takes the name and bank account from this copy. The employer's social security is a cost on
    // top of the gross and is not taken from the net.
    return bj::object{{"id", newRecordId("slip-")},
                      {"period", period},
                      {"employeeId", employeeId},
                      {"employee", bj::object{{"id", employeeId},
                                              {"name", textOrNull(employee, "name")},
                                              {"jobTitle", textOrNull(employee, "jobTitle")},
                                              {"ssnitNumber", textOrNull(employee, "ssnitNumber")},
                                              {"bankName", textOrNull(employee, "bankName")},
                                              {"bankAccount", textOrNull(employee, "bankAccount")}}},
                      {"status", "DRAFT"},
                      {"basic", basic},
                      {"allowanceLines", std::move(allowances)},
                      {"gross", gross},
                      {"ssnitEmployee", ssnitEmployee},
                      {"paye", paye},
                      {"deductionLines", std::move(deductions)},
                      {"otherDeductions", deductionTotal},
                      {"netPay", netPay},
                      {"ssnitEmployer", roundWorkedCents(basic * 0.13)},
                      {"createdAt", isoUtc(now)}};
}

bool isPeriodText(std::string_view text)
{
    // The length is tested first, so the fixed positions read below exist. "2026-1" already fails
    // here.
    if (text.size() != 7 || text[4] != '-')
        return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u})
        if (text[i] < '0' || text[i] > '9')
            return false;
    // Both characters are known to be digits by now. "2026-00" and "2026-13" are refused, while
    // the year may be any four digits.
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    return month >= 1 && month <= 12;
}

} // namespace tandivo::standin
