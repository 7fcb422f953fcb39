#pragma once

// What a row of the pay runs list shows of a payslip: a green check (paid)
// or an orange clock (draft), the employee's name, "Gross …" and
// " · Deductions …" (social security + tax + other deductions), and the net
// pay over "paid" or "draft".

#include "services/payroll/payslip.h"
#include "shared/ui/row_texts.h"

namespace tandivo::payroll {

ui::RowTexts payslipRowTexts(const Payslip &p, const QString &currency);

} // namespace tandivo::payroll
