/*
 * Fills an employee from one JSON object and builds the subtitle shown for it. Allowances and
 * deductions are reduced to their sums here, so the single lines remain only in the kept record.
 */
#include "services/payroll/employee.h"

#include "services/payroll/pay_amounts.h"

#include "core/json_convert.h"

#include <QStringList>

namespace tandivo::payroll {

Employee Employee::fromJson(const boost::json::object &o)
{
    Employee e;
    e.record = o;
    e.id = shownText(o, "id");
    e.name = shownText(o, "name");
    e.active = json::flagUnlessFalse(o, "active");
    e.jobTitle = shownText(o, "jobTitle");
    e.department = shownText(o, "department");
    e.basicSalary = payAmount(json::member(o, "basicSalary"));
    e.allowances = lineTotal(json::member(o, "allowances"));
    e.deductions = lineTotal(json::member(o, "deductions"));
    return e;
}

QString Employee::subtitle() const
{
    // Empty parts are dropped before joining, so a lone department stands without a bullet and two
    // empty parts give an empty text.
    QStringList parts;
    for (const QString &p : {jobTitle, department})
        if (!p.isEmpty())
            parts << p;
    return parts.join(QStringLiteral(" \u2022 "));
}

} // namespace tandivo::payroll
