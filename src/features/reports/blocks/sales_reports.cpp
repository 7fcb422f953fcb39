/*
 * Builds the sales reports, most of them from the sales section of the analytics answer. Products
 * and categories share one table builder, salespersons and customers another. At the detailed
 * level the latter two go to salesDetail instead, which groups the single invoices of a separate
 * answer. groupedRevenue also feeds the headline charts, so a change to it moves table and chart
 * together. No totals row is added here.
 */
#include "features/reports/blocks/sales_reports.h"

#include "features/reports/blocks/report_builder.h"
#include "features/reports/blocks/report_formats.h"

#include <QCoreApplication>

#include <QHash>

#include <algorithm>
#include <map>

namespace tandivo::reports {

namespace {

QString salesText(const char *text)
{
    return QCoreApplication::translate("SalesReports", text);
}

const SalesSection &salesOf(const ReportInputs &in)
{
    return analyticsOf(in).sales;
}

// Products or categories: name, quantity, revenue and, with the switch on, profit.
Report itemsReport(const ReportInputs &in, const QString &title, const QString &blockTitle,
                   const QString &nameHeader, const QList<ItemSales> &items)
{
    // Read once and used for both the header and the cells: each row must have as many cells as
    // the table has columns, so the two tests have to change together.
    const bool profit = in.filters.profit;
    QStringList headers{nameHeader, salesText("Qty"), salesText("Revenue")};
    if (profit)
        headers << salesText("Profit");
    ReportBlock block = tableBlock(blockTitle, headers);
    block.table.rows.reserve(items.size());
    for (const ItemSales &i : items) {
        ui::BlockRow row{
            {textCell(i.name), wholeQuantityCell(i.qty), wholeMoneyCell(in.currency, i.revenue)}};
        if (profit)
            row.cells.append(wholeMoneyCell(in.currency, i.profit));
        block.table.rows.append(std::move(row));
    }
    return {title, {std::move(block)}};
}

// Salespersons or customers: name, orders, revenue and, with the switch on, profit.
Report partiesReport(const ReportInputs &in, const QString &title, const QString &blockTitle,
                     const QString &nameHeader, const QList<PartySales> &parties)
{
    // As in itemsReport, one switch decides on the header and on the cell under it. Rows keep the
    // order of the answer.
    const bool profit = in.filters.profit;
    QStringList headers{nameHeader, salesText("Orders"), salesText("Revenue")};
    if (profit)
        headers << salesText("Profit");
    ReportBlock block = tableBlock(blockTitle, headers);
    block.table.rows.reserve(parties.size());
    for (const PartySales &p : parties) {
        ui::BlockRow row{{textCell(p.name), countCell(p.orders), wholeMoneyCell(in.currency, p.revenue)}};
        if (profit)
            row.cells.append(wholeMoneyCell(in.currency, p.profit));
        block.table.rows.append(std::move(row));
    }
    return {title, {std::move(block)}};
}

// Which party of an invoice the detailed report groups by.
enum class InvoiceParty { cashier, client };

// The reference points into `invoice` and is good only as long as that record lives.
const QString &partyOf(const InvoiceRecord &invoice, InvoiceParty party)
{
    return party == InvoiceParty::cashier ? invoice.cashier : invoice.client;
}

// One table per salesperson or customer, largest revenue first.
Report salesDetail(const ReportInputs &in, InvoiceParty group, const QString &otherHeader,
                   const QString &title)
{
    // The party that is not grouped by fills the third column. The caller passes its header as
    // `otherHeader`, so that text has to name the opposite of `group`.
    const InvoiceParty other = group == InvoiceParty::cashier ? InvoiceParty::client : InvoiceParty::cashier;
    // Gives the reference below something to bind to when no invoice answer is held, so a missing
    // answer and an empty one take the same path.
    const QList<InvoiceRecord> none;
    const QList<InvoiceRecord> &invoices =
        in.answers.invoiceDetail ? in.answers.invoiceDetail->invoices : none;
    // A block with a single line of text, so that the view has something to show instead of a bare
    // title.
    if (invoices.isEmpty())
        return {title,
                {summaryBlock(salesText("No invoices"),
                              {{salesText("No sales in this period"), textCell(QString())}})}};

    // One salesperson or customer with running sums. The invoices are pointers into the answer
    // held by `in`, which stays unchanged while the report is built; no record is copied.
    struct Group
    {
        QString key;
        QList<const InvoiceRecord *> invoices;
        double revenue = 0;
        double profit = 0;
    };
    // `groups` keeps the order of first appearance and `indexOf` maps a key to its position there:
    // keys A, B, A give two groups and the positions 0, 1, 0. Positions stay right when the list
    // grows and moves its elements, which pointers would not.
    QList<Group> groups;
    QHash<QString, qsizetype> indexOf;
    for (const InvoiceRecord &invoice : invoices) {
        // Names that differ only in outer spaces fall into one group; a difference in case still
        // separates them. Blank names are gathered under one word, together with any party that
        // really bears it.
        QString key = partyOf(invoice, group).trimmed();
        if (key.isEmpty())
            key = salesText("Unknown");
        auto it = indexOf.find(key);
        if (it == indexOf.end()) {
            it = indexOf.insert(key, groups.size());
            groups.append({key, {}, 0, 0});
        }
        // Taken after the append above, which may move the groups and would leave an earlier
        // reference dangling.
        Group &g = groups[*it];
        g.invoices.append(&invoice);
        g.revenue += invoice.amount;
        g.profit += invoice.margin;
    }
    // Stable, so groups of equal revenue stay in order of first appearance. From here on the
    // positions in `indexOf` no longer fit `groups` and must not be used.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return a.revenue > b.revenue; });

    const bool profit = in.filters.profit;
    QStringList headers{salesText("Number"), salesText("Date"), otherHeader, salesText("Amount")};
    if (profit)
        headers << salesText("Profit");
    Report report{title, {}};
    for (const Group &g : std::as_const(groups)) {
        // For example "Till 1  —  3 invoice(s) · Revenue GHS 1,234.40". The title carries the
        // currency, and the amounts in the rows go without it.
        QString blockTitle = g.key + QStringLiteral("  \u2014  ") + QString::number(g.invoices.size()) +
                             salesText(" invoice(s) \u00b7 Revenue ") + money2(in.currency, g.revenue);
        if (profit)
            blockTitle += salesText(" \u00b7 Profit ") + money2(in.currency, g.profit);
        ReportBlock block = tableBlock(blockTitle, headers);
        // The index of the "Number" column: it has to move along if a column is put before it.
        block.codeColumns = {0};
        for (const InvoiceRecord *i : g.invoices) {
            // The other party is written as it came, so a blank name leaves a blank cell here,
            // while a blank group key gets a word.
            ui::BlockRow row{{textCell(i->number), textCell(reportDate(i->date)),
                              textCell(partyOf(*i, other)), plainAmountCell(i->amount)}};
            if (profit)
                row.cells.append(plainAmountCell(i->margin));
            block.table.rows.append(std::move(row));
        }
        report.blocks.append(std::move(block));
    }
    return report;
}

} // namespace

QString groupingWord(Grouping grouping)
{
    // Without a default, a compiler that checks switches can point out a Grouping value not
    // handled here. Day leaves the switch for the last return, which also ends the function for
    // any other value.
    switch (grouping) {
    case Grouping::year:
        return salesText("Year");
    case Grouping::month:
        return salesText("Month");
    case Grouping::day:
        break;
    }
    return salesText("Day");
}

QList<charts::ChartPoint> groupedRevenue(const QList<RevenuePoint> &series, Grouping grouping)
{
    // QString's order compares code by code: ISO dates sort as dates.
    std::map<QString, double> sums;
    for (const RevenuePoint &p : series) {
        // Cuts the date to its period, which relies on texts that begin "yyyy-MM". By month, 100
        // on 2024-03-05, 50 on 2024-03-20 and 30 on 2024-04-01 give "2024-03" 150 and "2024-04"
        // 30. By day the whole text is the key.
        const QString key = grouping == Grouping::year    ? p.date.left(4)
                            : grouping == Grouping::month ? p.date.left(7)
                                                          : p.date;
        // A key seen for the first time starts at 0.
        sums[key] += p.revenue;
    }
    QList<charts::ChartPoint> points;
    points.reserve(qsizetype(sums.size()));
    // Points come in ascending order of period, whatever the order of the series. A period with no
    // entry in the series gets no point, not a zero.
    for (const auto &[key, sum] : sums)
        points.append({key, sum});
    return points;
}

Report salesSummaryReport(const ReportInputs &in)
{
    const SalesSection &s = salesOf(in);
    const QString &c = in.currency;
    // A missing count becomes the text "0" with the value 0, so the row still holds a number.
    const AnswerCount orders = s.orderCount.value_or(AnswerCount{QStringLiteral("0"), 0});
    // The figures are shown as the answer gives them: the margin, for one, is not worked out from
    // the gross profit and revenue beside it.
    return {salesText("Sales Summary"),
            {summaryBlock(salesText("Summary"),
                          {{salesText("Revenue (incl. tax)"), wholeMoneyCell(c, s.totalRevenue)},
                           {salesText("Net sales (untaxed)"), wholeMoneyCell(c, s.untaxedRevenue)},
                           {salesText("Cost of goods sold"), wholeMoneyCell(c, s.cogs)},
                           {salesText("Gross profit"), wholeMoneyCell(c, s.grossProfit)},
                           {salesText("Margin"), percentCell(s.margin)},
                           {salesText("Orders"), countCell(orders)},
                           {salesText("Average order"), wholeMoneyCell(c, s.avgOrder)},
                           {salesText("Collected"), wholeMoneyCell(c, s.totalCollected)},
                           {salesText("Outstanding"), wholeMoneyCell(c, s.outstanding)}})}};
}

Report salesAnalysisReport(const ReportInputs &in)
{
    const QString word = groupingWord(in.filters.grouping);
    ReportBlock block = tableBlock(salesText("Revenue by ") + word, {word, salesText("Revenue")});
    // The first column shows the period key itself, such as "2024-03", as text without a number.
    for (const charts::ChartPoint &p : groupedRevenue(salesOf(in).series, in.filters.grouping))
        block.table.rows.append({{textCell(p.label), wholeMoneyCell(in.currency, p.value)}});
    return {salesText("Sales Analysis"), {std::move(block)}};
}

Report productSalesReport(const ReportInputs &in)
{
    return itemsReport(in, salesText("Product Sales"), salesText("Products"), salesText("Product"),
                       salesOf(in).topProducts);
}

Report categorySalesReport(const ReportInputs &in)
{
    return itemsReport(in, salesText("Category Sales"), salesText("Categories"), salesText("Category"),
                       salesOf(in).byCategory);
}

Report salespersonReport(const ReportInputs &in)
{
    // The detailed form reads the invoice answer and not the analytics, so its figures are sums
    // made here, whereas the plain form shows sums that came ready.
    if (in.filters.detail == DetailLevel::detailed)
        return salesDetail(in, InvoiceParty::cashier, salesText("Client"),
                           salesText("Sales by Salesperson (Detailed)"));
    return partiesReport(in, salesText("Sales by Salesperson"), salesText("Salespersons"),
                         salesText("Salesperson"), salesOf(in).bySalesperson);
}

Report customerSalesReport(const ReportInputs &in)
{
    // The mirror of salespersonReport: groups by client, with the cashier in the third column.
    // Party and header have to be changed as a pair.
    if (in.filters.detail == DetailLevel::detailed)
        return salesDetail(in, InvoiceParty::client, salesText("Cashier"),
                           salesText("Sales by Customer (Detailed)"));
    return partiesReport(in, salesText("Sales by Customer"), salesText("Customers"), salesText("Customer"),
                         salesOf(in).byCustomer);
}

Report documentTypeReport(const ReportInputs &in)
{
    ReportBlock block =
        tableBlock(salesText("Document types"), {salesText("Type"), salesText("Count"), salesText("Total")});
    // One row for each entry, in the order of the answer; a type without words of its own shows
    // its code.
    for (const TypeTotal &t : salesOf(in).byType)
        block.table.rows.append({{textCell(documentTypeWords(t.type)), countCell(t.count),
                                  wholeMoneyCell(in.currency, t.total)}});
    return {salesText("Sales by Document Type"), {std::move(block)}};
}

} // namespace tandivo::reports
