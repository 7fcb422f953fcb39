/*
 * Turns payslips into journal entries whose two sides balance, working in whole cents and going
 * back to decimal amounts only when a line is written. A pay run becomes one entry that credits
 * Salaries Payable with the net pay, and each payment becomes another that debits the same
 * account. The entries carry source keys made from the run or the payslip, and the rebuild uses
 * those keys to skip what the ledger already has. Direct postings and the rebuild share postRun
 * and postPayment, so both give the same kind of entry.
 */
#include "payroll_ledger.h"

#include "json_members.h"
#include "ledger_chart.h"
#include "ledger_journal.h"
#include "local_days.h"
#include "payroll_records.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Journal lines name accounts by code while the chart is searched by id. An id the chart lacks
// gives an empty code.
std::string codeOf(StandinStore &s, std::string_view accountId)
{
    ledgerAccounts(s); // the starter chart, when the ledger was never used
    const std::optional<bj::object> account = accountById(s, accountId);
    return account ? textMember(*account, "code").value_or("") : std::string();
}

// Rounding matters, since 0.29 * 100 is slightly below 29 as a double and would be cut to 28. A
// missing figure counts as 0.
long long cents(const bj::object &slip, const char *key)
{
    return std::llround(tandivo::json::numberOr(slip, key, 0) * 100);
}

// A signed amount in cents on the side it belongs: a debit when above 0.
void addLine(std::vector<JournalLine> &lines, std::string code, long long amount)
{
    // Zero amounts leave no line, so an entry with nothing to book ends up with no lines at all,
    // which postRun checks for.
    if (amount == 0)
        return;
    const double value = double(std::llabs(amount)) / 100.0;
    lines.push_back({std::move(code), amount > 0 ? value : 0, amount < 0 ? value : 0});
}

// "2026-12" gives 1 December 2026. Text that is no month gives an invalid date, so callers test
// isValid() first.
QDate firstOfPeriod(const std::string &period)
{
    return QDate::fromString(QString::fromStdString(period + "-01"), Qt::ISODate);
}

std::string monthName(const std::string &period)
{
    // The C locale keeps the month name in English whatever the machine's settings: "2026-12"
    // becomes "December 2026". An unreadable period is shown as it stands.
    const QDate first = firstOfPeriod(period);
    return first.isValid() ? QLocale::c().toString(first, QStringLiteral("MMMM yyyy")).toStdString() : period;
}

// When the run was made, or the last moment of its month when that is earlier:
// a month's salaries belong to that month even when run after it.
std::string runDate(const std::string &period, const std::string &madeAt)
{
    const QDate first = firstOfPeriod(period);
    std::optional<int64_t> at = instantOf(madeAt);
    if (first.isValid()) {
        // One second before the next month starts in local time: for "2026-02" that is 28
        // February, 23:59:59. A run made on 3 March for February gets that moment, one made on 25
        // February keeps its own. Without a readable creation time the month's end is used, and
        // with neither the date is empty.
        const int64_t end = first.addMonths(1).startOfDay().toSecsSinceEpoch() - 1;
        at = at ? std::min(*at, end) : end;
    }
    return at ? ledgerTimeText(*at) : std::string();
}

// What the journal shows for a pay entry: "PAY 2026-12" for a run, with
// the employee's name for a payment; not the ids of the records behind it.
std::string payReference(const std::string &period, const std::string &employee)
{
    std::string reference = "PAY " + period;
    if (!trimmedText(employee).empty())
        reference += " " + trimmedText(employee);
    return reference;
}

// The payslips booked as one entry, with what its key, date and memo are made from.
struct RunGroup
{
    std::string key;
    std::string period;
    std::string madeAt;
    std::vector<bj::object> slips;
};

// For gross 5000, net 4000 and an employer's share of 650, salaries are debited 5650, the
// liabilities credited 1650 and the staff credited 4000. The liabilities are what remains of the
// other two sums, not a total of the tax and deductions. A payslip rounds those figures one by
// one, so adding them up could leave the entry a cent out of balance.
void postRun(StandinStore &s, const RunGroup &run)
{
    long long gross = 0;
    long long net = 0;
    long long employer = 0;
    for (const bj::object &slip : run.slips) {
        gross += cents(slip, "gross");
        net += cents(slip, "netPay");
        employer += cents(slip, "ssnitEmployer");
    }
    std::vector<JournalLine> lines;
    addLine(lines, codeOf(s, ledger_accounts::salaries), gross + employer);
    // What is withheld (tax, social security, other deductions) and the
    // employer's share are owed to others; the rest to the staff.
    addLine(lines, codeOf(s, ledger_accounts::payrollLiabilities), -(gross + employer - net));
    addLine(lines, codeOf(s, salariesPayableAccount(s)), -net);
    if (lines.empty())
        return;
    postJournal(s, {.sourceType = "PAYROLL",
                    .journal = "Payroll",
                    .sourceKey = "payrun:" + run.key,
                    .date = runDate(run.period, run.madeAt),
                    .memo = "Pay run " + monthName(run.period),
                    .reference = payReference(run.period, {}),
                    .lines = std::move(lines)});
}

// Reads the employee details copied into the payslip, not the employee's present record. An
// account of blanks counts as none.
bool paidByBank(const bj::object &slip)
{
    const bj::value *employee = slip.if_contains("employee");
    return employee && employee->is_object() &&
           !trimmedText(textMember(employee->get_object(), "bankAccount").value_or("")).empty();
}

bool postPayment(StandinStore &s, const bj::object &slip)
{
    const long long net = cents(slip, "netPay");
    if (net == 0)
        return false;
    std::vector<JournalLine> lines;
    // Debits the cents postRun credited for this payslip, so the amount owed to the employee
    // returns to zero once both entries are posted.
    addLine(lines, codeOf(s, salariesPayableAccount(s)), net);
    addLine(lines, codeOf(s, paidByBank(slip) ? ledger_accounts::bank : ledger_accounts::cash), -net);
    const bj::value *employee = slip.if_contains("employee");
    const std::string name =
        employee && employee->is_object() ? textMember(employee->get_object(), "name").value_or("") : "";
    const std::string period = textMember(slip, "period").value_or("");
    postJournal(s, {.sourceType = "PAYROLL",
                    .journal = "Payroll",
                    .sourceKey = "payslip-paid:" + textMember(slip, "id").value_or(""),
                    .date = textMember(slip, "paidAt").value_or(""),
                    .memo = "Salary paid " + name + " · " + monthName(period),
                    .reference = payReference(period, name),
                    .lines = std::move(lines)});
    return true;
}

// Relies on a journal entry's id being "je-" followed by its source key. The prefixes used by
// callers must match those in postRun and postPayment, or the rebuild would take posted entries
// for missing ones.
bool posted(StandinStore &s, const std::string &sourceKey)
{
    return s.record(kJournalEntryKind, "je-" + sourceKey).has_value();
}

} // namespace

void postPayRunToLedger(StandinStore &store, const bj::object &run, const bj::array &payslips)
{
    RunGroup group{.key = textMember(run, "id").value_or(""),
                   .period = textMember(run, "period").value_or(""),
                   .madeAt = textMember(run, "createdAt").value_or("")};
    for (const bj::value &v : payslips)
        group.slips.push_back(v.as_object());
    // A run without payslips is dropped here, before an entry is attempted.
    if (!group.slips.empty())
        postRun(store, group);
}

void postPayslipPaymentToLedger(StandinStore &store, const bj::object &payslip)
{
    postPayment(store, payslip);
}

size_t postPayrollToLedger(StandinStore &store)
{
    // Payslips by the run that made them; those without one by their month.
    std::map<std::string, RunGroup> runs;
    // The walk over the payslips only collects; posting waits until it has ended, so the store is
    // not written to while it is being read.
    std::vector<bj::object> paid;
    store.eachRecord(kPayslipKind, MomentSpan{}, [&](const bj::object &slip) {
        const std::string period = textMember(slip, "period").value_or("");
        const std::optional<std::string> runId = textMember(slip, "runId");
        // A payslip of December 2026 without a run goes under "month-2026-12", together with the
        // others of that month that have none.
        const std::string key = runId ? *runId : "month-" + period;
        RunGroup &run = runs[key];
        if (run.slips.empty()) {
            run.key = key;
            run.period = period;
        }
        const std::string madeAt = textMember(slip, "createdAt").value_or("");
        // Keeps the earliest creation time. Comparing as text gives the order in time as long as
        // the stamps share one fixed-width format.
        if (run.madeAt.empty() || madeAt < run.madeAt)
            run.madeAt = madeAt;
        run.slips.push_back(slip);
        if (textMember(slip, "status") == std::optional<std::string>("PAID"))
            paid.push_back(slip);
    });
    size_t written = 0;
    for (auto &[key, run] : runs) {
        if (posted(store, "payrun:" + key))
            continue;
        // A stored run's own creation time is preferred to the one gathered from its payslips.
        if (const std::optional<bj::object> made = store.record(kPayRunKind, key))
            run.madeAt = textMember(*made, "createdAt").value_or(run.madeAt);
        postRun(store, run);
        // Looked up again because postRun writes nothing when the amounts are all zero, and such a
        // run must not be counted.
        written += posted(store, "payrun:" + key) ? 1 : 0;
    }
    // The lookup comes first, so a payment already booked is not posted again. One with zero net
    // pay returns false and stays out of the count.
    for (const bj::object &slip : paid)
        if (!posted(store, "payslip-paid:" + textMember(slip, "id").value_or("")) && postPayment(store, slip))
            ++written;
    return written;
}

} // namespace tandivo::standin
