#pragma once

// What a row of the employee list shows: the first letter of the name in a
// round badge ("?" without a name), the name with "(inactive)" after it for
// an inactive employee, the job title and department, and the estimated
// monthly net pay over "net / month".
//
//     model->setRecords(employees);   // with employeeRowTexts(e, currency) for each

#include "services/payroll/employee.h"
#include "shared/ui/row_texts.h"

namespace tandivo::payroll {

// The estimated monthly net pay of the employee's salary, allowances and deductions.
double estimatedNet(const Employee &e);

ui::RowTexts employeeRowTexts(const Employee &e, const QString &currency);

} // namespace tandivo::payroll
