// The staff at shop size (demo_scale.h): one employee for every fifty
// products, in a few departments, with allowances and a deduction now and
// then; one in twenty is no longer active.
#include "demo_scale.h"
#include "payroll_records.h"

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Every choice follows from n alone, so the same number gives the same employee whichever batch it
// falls in.
void addScaledEmployees(StandinStore &s, size_t from, size_t to)
{
    const char *departments[] = {"Sales", "Operations", "Warehouse", "Deliveries", "Accounts"};
    // Jobs and employment types are both picked by n % 5, so the two lists must be kept in step:
    // position 3 makes each driver a contract worker.
    const char *jobs[] = {"Cashier", "Supervisor", "Storekeeper", "Driver", "Clerk"};
    const char *types[] = {"Full-time", "Full-time", "Part-time", "Contract", "Casual"};
    for (size_t n = from; n <= to; ++n) {
        const std::string number = std::to_string(n);
        bj::array allowances;
        // Even numbers only, from 150 to 250: n = 8 gives 150 + 3 * 25 = 225.
        if (n % 2 == 0)
            allowances.push_back(bj::object{{"name", "Transport"}, {"amount", 150 + double(n % 5) * 25}});
        // Independent of the transport allowance, so n = 14 has both and n = 7 only this one.
        if (n % 7 == 0)
            allowances.push_back(bj::object{{"name", "Responsibility"}, {"amount", 400}});
        bj::array deductions;
        if (n % 9 == 0)
            deductions.push_back(bj::object{{"name", "Staff loan"}, {"amount", 200}});
        // Departments change every five numbers while jobs change with each, so 25 employees in a
        // row cover every pairing: n = 7 is a storekeeper in Operations. The basic salary climbs
        // in steps of 75 from 900 to 3,825 and starts again every 40 numbers; n = 47 earns 900 + 7
        // * 75 = 1,425.
        s.putRecord(kEmployeeKind, bj::object{{"id", "emp-scale-" + number},
                                              {"name", "Staff member " + number},
                                              {"jobTitle", jobs[n % 5]},
                                              {"department", departments[(n / 5) % 5]},
                                              {"employmentType", types[n % 5]},
                                              {"phone", "+233 20 000 " + number},
                                              {"email", ""},
                                              {"bankName", "GCB Bank"},
                                              {"bankAccount", "9000" + number},
                                              {"ssnitNumber", "S" + number},
                                              {"hireDate", "2022-01-03T00:00:00.000"},
                                              {"basicSalary", 900 + double(n % 40) * 75},
                                              {"allowances", std::move(allowances)},
                                              {"deductions", std::move(deductions)},
                                              {"active", n % 20 != 0}});
    }
}

// Whole division: fewer than 50 products give no employees.
const ScaleFamilyRegistration kEmployees{{.name = "employees",
                                          .stage = ScaleStage::parties,
                                          .sizeFor = [](size_t products) { return products / 50; },
                                          .grow = addScaledEmployees}};

} // namespace

} // namespace tandivo::standin
