#pragma once

// "Print / PDF" of a payslip: the page built from the payslip, the business
// settings and the month it was listed under, handed to the browser for
// printing. A failure shows "Print failed: " and its text in the red snack
// bar of `context`, while it is still there.

#include "services/payroll/payslip.h"

#include <QCoro/QCoroTask>

class QWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::payroll {

QCoro::Task<> printPayslip(QWidget *context, AppScope &scope, Payslip payslip, QString period);

} // namespace tandivo::payroll
