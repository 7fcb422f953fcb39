#pragma once

// The month's payroll totals worked out from its payslips (each figure as
// the service sent it, a missing or unreadable one counting 0), and the
// figure cards of the summary in order.

#include "services/payroll/payslip.h"

#include <QList>
#include <QString>

namespace tandivo::payroll {

struct PayslipTotals
{
    double gross = 0;
    double ssnitEmployee = 0;
    double paye = 0;
    double otherDeductions = 0;
    double netPay = 0;
    double ssnitEmployer = 0;

    // What employing the staff costs: gross pay and the employer's contribution.
    double employmentCost() const { return gross + ssnitEmployer; }
};

PayslipTotals totalsOf(const QList<Payslip> &payslips);

struct SummaryFigure
{
    QString name; // the card's object name
    QString label;
    QString amount;
    bool bold = false;
};

QList<SummaryFigure> summaryFigures(const PayslipTotals &totals, const QString &currency);

} // namespace tandivo::payroll
