/*
 * Adds up a month's payslips and turns the sums into named, formatted figures for the summary
 * cards.
 */
#include "features/payroll/summary/payslip_totals.h"

#include "core/format.h"

#include <QCoreApplication>

namespace tandivo::payroll {

// An empty list gives zero for each total, so a month without payslips needs no special case.
PayslipTotals totalsOf(const QList<Payslip> &payslips)
{
    PayslipTotals t;
    for (const Payslip &p : payslips) {
        t.gross += p.gross;
        t.ssnitEmployee += p.ssnitEmployee;
        t.paye += p.paye;
        t.otherDeductions += p.otherDeductions;
        t.netPay += p.netPay;
        t.ssnitEmployer += p.ssnitEmployer;
    }
    return t;
}

QList<SummaryFigure> summaryFigures(const PayslipTotals &t, const QString &currency)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("tandivo::payroll", text); };
    const auto money = [&currency](double x) { return format::money(currency, x); };
    // The names are keys: the summary tab finds its cards and picks their glyphs by them. The
    // order matters too, as the tab places the cards by position, so a figure added or moved here
    // needs its place changed there.
    return {
        {QStringLiteral("totalGross"), tr("Gross pay"), money(t.gross)},
        {QStringLiteral("totalSsnitEmployee"), tr("SSNIT \u2014 employee (5.5%)"), money(t.ssnitEmployee)},
        {QStringLiteral("totalPaye"), tr("PAYE (income tax)"), money(t.paye)},
        {QStringLiteral("totalOther"), tr("Other deductions"), money(t.otherDeductions)},
        {QStringLiteral("totalNet"), tr("Net pay (to staff)"), money(t.netPay), true},
        {QStringLiteral("totalSsnitEmployer"), tr("SSNIT \u2014 employer (13%)"), money(t.ssnitEmployer)},
        {QStringLiteral("totalCost"), tr("Total employment cost"), money(t.employmentCost()), true}};
}

} // namespace tandivo::payroll
