/*
 * Adds a small payroll demo to a store: six employees, payslips for the previous month and an
 * attendance register for the past week. addDemoPayroll does this once per store, guarded by a
 * meta key that it sets at the end. The employee array drives the later steps, which skip the
 * inactive one, so its order decides whose payslip is paid and which attendance status a person
 * gets. Dates are worked out from the current day, so the demo looks recent whenever it is added.
 */
#include "demo_payroll.h"

#include "payroll_records.h"
#include "routes.h"
#include "text_rules.h"

#include <chrono>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kDemoPayrollKey = "demo-payroll";

bj::array demoLines(std::initializer_list<std::pair<const char *, double>> lines)
{
    bj::array out;
    for (const auto &[name, amount] : lines)
        out.push_back(bj::object{{"name", name}, {"amount", amount}});
    return out;
}

// Phone, bank account and ssnitNumber are derived from the last three characters of the id, which
// keeps them different between employees: "emp-demo-001" gives the phone "+233 24 555 0001". The
// id needs at least three characters, or substr throws.
bj::object demoEmployee(std::string_view id, std::string_view name, std::string_view job,
                        std::string_view department, std::string_view type, double basic,
                        bj::array allowances, bj::array deductions, bool active, std::string_view hired)
{
    return bj::object{{"id", id},
                      {"name", name},
                      {"jobTitle", job},
                      {"department", department},
                      {"employmentType", type},
                      {"phone", "+233 24 555 0" + std::string(id.substr(id.size() - 3))},
                      {"email", ""},
                      {"bankName", "GCB Bank"},
                      {"bankAccount", "1021" + std::string(id.substr(id.size() - 3)) + "0045"},
                      {"ssnitNumber", "C0" + std::string(id.substr(id.size() - 3)) + "7712345"},
                      {"hireDate", hired},
                      {"basicSalary", basic},
                      {"allowances", std::move(allowances)},
                      {"deductions", std::move(deductions)},
                      {"active", active}};
}

// Pads with zeros, as in "2024-01-08", so that the texts sort in date order. The result serves as
// the id of an attendance day.
std::string demoDay(std::chrono::sys_days day)
{
    const std::chrono::year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return text;
}

} // namespace

void addDemoPayroll(StandinStore &store)
{
    // The key is looked up before anything is written, so a repeated call leaves payroll data
    // changed since then alone.
    if (store.meta(kDemoPayrollKey))
        return;
    const bj::object staff[] = {
        demoEmployee("emp-demo-001", "Abena Owusu", "Store Manager", "Operations", "Full-time", 4200,
                     demoLines({{"Transport", 300}, {"Responsibility", 450}}),
                     demoLines({{"Staff loan", 250}}), true, "2021-02-01T00:00:00.000"),
        demoEmployee("emp-demo-002", "Kwame Boateng", "Cashier", "Sales", "Full-time", 1800,
                     demoLines({{"Transport", 200}}), bj::array(), true, "2023-06-12T00:00:00.000"),
        demoEmployee("emp-demo-003", "Efua Mensah", "Cashier", "Sales", "Part-time", 1100, bj::array(),
                     demoLines({{"Welfare dues", 20}}), true, "2024-01-08T00:00:00.000"),
        demoEmployee("emp-demo-004", "Yaw Darko", "Storekeeper", "Warehouse", "Full-time", 2300,
                     demoLines({{"Overtime", 180}}), bj::array(), true, "2022-09-19T00:00:00.000"),
        demoEmployee("emp-demo-005", "Akua Asante", "Cleaner", "Operations", "Casual", 650, bj::array(),
                     bj::array(), true, "2024-11-04T00:00:00.000"),
        demoEmployee("emp-demo-006", "Kofi Annor", "Driver", "Deliveries", "Contract", 1500,
                     demoLines({{"Fuel", 250}}), bj::array(), false, "2020-05-11T00:00:00.000"),
    };
    // Stores the inactive driver as well; only the payslips and the register leave him out.
    for (const bj::object &e : staff)
        store.putRecord(kEmployeeKind, e);

    // Last month's run, the first three paid.
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    const std::chrono::year_month_day now(today);
    // Calendar arithmetic on year and month carries over the year: January 2025 gives December
    // 2024. The day plays no part, so the 31st causes no trouble.
    const std::chrono::year_month last = now.year() / now.month() - std::chrono::months(1);
    // Exactly large enough for a four-digit year: seven characters such as "2024-12" and the
    // closing zero.
    char period[8];
    std::snprintf(period, sizeof period, "%04d-%02u", int(last.year()), unsigned(last.month()));
    int n = 0;
    for (const bj::object &e : staff) {
        if (!e.at("active").as_bool())
            continue;
        bj::object slip = payslipFor(e, period, nowSeconds());
        // Counts only active employees, because inactive ones are skipped above. The first three
        // become PAID; the other two keep the status that payslipFor gave them.
        if (n++ < 3) {
            slip["status"] = "PAID";
            slip["paidAt"] = isoUtc(nowSeconds());
        }
        store.putRecord(kPayslipKind, slip);
    }

    // The past week's register, every working day.
    for (int back = 7; back >= 1; --back) {
        // Runs from seven days ago to yesterday, so today has no entry yet. Seven days in a row
        // contain one Sunday, which leaves six stored days.
        const std::chrono::sys_days day = today - std::chrono::days(back);
        if (std::chrono::weekday(day) == std::chrono::Sunday)
            continue;
        const std::string date = demoDay(day);
        bj::array records;
        int k = 0;
        for (const bj::object &e : staff) {
            if (!e.at("active").as_bool())
                continue;
            // The status follows from the employee's position k and the day, so nothing is random.
            // With five active employees k runs from 0 to 4: the fifth is absent seven days back,
            // as 4 + 7 = 11, unless that day is a Sunday.
            const char *status = (k + back) % 11 == 0   ? "ABSENT"
                                 : (k + back) % 13 == 0 ? "HALF_DAY"
                                                        : "PRESENT";
            // An absent person gets null for both clock times, while the others start at 08:00.
            const bool timed = std::string_view(status) != "ABSENT";
            const std::string out = std::string(status) == "HALF_DAY" ? "T12:30:00.000Z" : "T17:00:00.000Z";
            records.push_back(
                bj::object{{"employeeId", e.at("id")},
                           {"date", date},
                           {"status", status},
                           {"clockIn", timed ? bj::value(date + "T08:00:00.000Z") : bj::value(nullptr)},
                           {"clockOut", timed ? bj::value(date + out) : bj::value(nullptr)}});
            ++k;
        }
        // One record per day holds the rows of all active employees, with the date as its id.
        store.putRecord(kAttendanceDayKind,
                        bj::object{{"id", date}, {"date", date}, {"records", std::move(records)}});
    }
    // Set after the last write, so a call that fails midway is not taken for a finished one and
    // the next call starts again.
    store.setMeta(kDemoPayrollKey, "1");
}

} // namespace tandivo::standin
