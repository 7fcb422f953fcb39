/*
 * Turns the analytics held in the report inputs into reports of payments, purchases, suppliers and
 * debtors. Each report function takes its section from analyticsOf(), fills summary or table
 * blocks with formatted cells, and returns them under a title. Nothing is summed or sorted on the
 * way: totals and row order are those of the section, and only the counts are taken from list
 * sizes.
 */
#include "features/reports/blocks/money_reports.h"

#include "features/reports/blocks/report_builder.h"
#include "features/reports/blocks/report_formats.h"

#include <QCoreApplication>

namespace tandivo::reports {

namespace {

// Free functions have no tr() of their own, so the translation context is named here. Translations
// are looked up under this exact name, and changing it would lose them.
QString moneyText(const char *text)
{
    return QCoreApplication::translate("MoneyReports", text);
}

// Serves both money received and money paid to suppliers. An empty list leaves a table with
// headers alone.
ReportBlock byMethodBlock(const ReportInputs &in, const QList<MethodAmount> &methods)
{
    ReportBlock block = tableBlock(moneyText("By method"), {moneyText("Method"), moneyText("Amount")});
    for (const MethodAmount &m : methods)
        block.table.rows.append({{textCell(paymentMethodWords(m.method)), money2Cell(in.currency, m.amount)}});
    return block;
}

} // namespace

Report paymentsSummaryReport(const ReportInputs &in)
{
    const PaymentsSection &p = analyticsOf(in).payments;
    // Every level other than detailed gets the summary, including one added later.
    if (in.filters.detail != DetailLevel::detailed)
        return {moneyText("Payments Summary"),
                {summaryBlock(moneyText("Summary"),
                              {{moneyText("Total received"), money2Cell(in.currency, p.total)},
                               {moneyText("Methods used"), countCell(p.byMethod.size())}}),
                 byMethodBlock(in, p.byMethod)}};

    // The heading holds the count and the total with its currency, which is why the amount cells
    // below are made without one. Three payments of 120 in all would read "3 · GHS 120.00" after
    // the dash.
    ReportBlock block = tableBlock(moneyText("Every payment received \u2014 ") + QString::number(p.detail.size()) +
                                       QStringLiteral(" \u00b7 ") + money2(in.currency, p.total),
                                   {moneyText("Date"), moneyText("Method"), moneyText("Invoice"),
                                    moneyText("Customer"), moneyText("Source"), moneyText("Amount")});
    block.table.rows.reserve(p.detail.size());
    for (const PaymentLine &l : p.detail)
        block.table.rows.append({{textCell(reportDate(l.date)), textCell(paymentMethodWords(l.method)),
                                  textCell(l.orderNo), textCell(l.client), textCell(l.source),
                                  plainAmountCell(l.amount)}});
    return {moneyText("Payments (Detailed)"), {std::move(block)}};
}

Report paymentsByMethodReport(const ReportInputs &in)
{
    return {moneyText("Payments by Method"), {byMethodBlock(in, analyticsOf(in).payments.byMethod)}};
}

// Formats paymentsTotal as whole money, while purchasePaymentsReport() passes the same figure to
// money2Cell.
Report purchasesSummaryReport(const ReportInputs &in)
{
    const PurchasesSection &p = analyticsOf(in).purchases;
    return {moneyText("Purchases Summary"),
            {summaryBlock(moneyText("Summary"),
                          {{moneyText("Purchases (cost)"), wholeMoneyCell(in.currency, p.totalCost)},
                           {moneyText("Units received"), wholeQuantityCell(p.totalUnits)},
                           {moneyText("Payments to suppliers"), wholeMoneyCell(in.currency, p.paymentsTotal)}})}};
}

Report topPurchasedReport(const ReportInputs &in)
{
    ReportBlock block =
        tableBlock(moneyText("Products"), {moneyText("Product"), moneyText("Qty"), moneyText("Cost")});
    for (const PurchasedItem &i : analyticsOf(in).purchases.topProducts)
        block.table.rows.append(
            {{textCell(i.name), wholeQuantityCell(i.qty), wholeMoneyCell(in.currency, i.cost)}});
    return {moneyText("Top Purchased"), {std::move(block)}};
}

Report supplierStatementReport(const ReportInputs &in)
{
    ReportBlock block = tableBlock(moneyText("Suppliers"), {moneyText("Supplier"), moneyText("Purchased"),
                                                            moneyText("Paid"), moneyText("Owing")});
    // Owing is the balance as delivered, not purchased less paid worked out here.
    for (const SupplierStatement &s : analyticsOf(in).purchases.supplierStatements)
        block.table.rows.append({{textCell(s.name), wholeMoneyCell(in.currency, s.purchased),
                                  wholeMoneyCell(in.currency, s.paid), wholeMoneyCell(in.currency, s.balance)}});
    return {moneyText("Supplier Statement"), {std::move(block)}};
}

Report purchasePaymentsReport(const ReportInputs &in)
{
    const PurchasesSection &p = analyticsOf(in).purchases;
    return {moneyText("Purchase Payments"),
            {summaryBlock(moneyText("Summary"),
                          {{moneyText("Total paid to suppliers"), money2Cell(in.currency, p.paymentsTotal)}}),
             byMethodBlock(in, p.paymentsByMethod)}};
}

// The total owed comes from the section and the count from the customer list. The table is
// included even when that list is empty.
Report debtorsReport(const ReportInputs &in)
{
    const DebtorsSection &d = analyticsOf(in).debtors;
    ReportBlock block = tableBlock(moneyText("Who owes you"), {moneyText("Customer"), moneyText("Balance")});
    for (const Debtor &c : d.customers)
        block.table.rows.append({{textCell(c.name), money2Cell(in.currency, c.balance)}});
    return {moneyText("Debtors"),
            {summaryBlock(moneyText("Summary"), {{moneyText("Total owed"), money2Cell(in.currency, d.total)},
                                                 {moneyText("Debtors"), countCell(d.customers.size())}}),
             std::move(block)}};
}

} // namespace tandivo::reports
