/*
 * Turns an employee into the texts of one list row; the net pay is worked out anew at each call,
 * not stored.
 */
#include "features/payroll/employees/employee_rows.h"

#include "features/payroll/arithmetic/payroll_calc.h"

#include "core/format.h"

#include <QCoreApplication>

namespace tandivo::payroll {

double estimatedNet(const Employee &e)
{
    return netPay(e.basicSalary, e.allowances, e.deductions);
}

ui::RowTexts employeeRowTexts(const Employee &e, const QString &currency)
{
    ui::RowTexts t;
    // "ama" gives "A". The empty name is caught first, since left(1) would leave the badge blank.
    t.badge = e.name.isEmpty() ? QStringLiteral("?") : e.name.left(1).toUpper();
    t.title = e.name;
    if (!e.active)
        t.tag = QCoreApplication::translate("tandivo::payroll", "(inactive)");
    t.subtitle = e.subtitle();
    t.figure = format::money(currency, estimatedNet(e));
    t.caption = QCoreApplication::translate("tandivo::payroll", "net / month");
    return t;
}

} // namespace tandivo::payroll
