/*
 * Builds the invoice, sales payment, expiring stock, receivables and integrity reports, each from
 * its own answer in the inputs. Where an answer is absent, a static empty one stands in, so the
 * code after it needs no null checks. All but the invoice report can then reply with a single
 * sentence when there is nothing to list. Most blocks are built at once, but detailed invoices are
 * handed over as a maker that builds one block per index on request. Totals for money come from
 * the answers, except for expiring stock, where they are added up here.
 */
#include "features/reports/blocks/own_reports.h"

#include "features/reports/blocks/report_formats.h"

#include "core/format.h"

#include <QCoreApplication>

namespace tandivo::reports {

namespace {

// Looks texts up under the context "OwnReports", which has to match the one in the translation
// files.
QString ownText(const char *text)
{
    return QCoreApplication::translate("OwnReports", text);
}

const QString kDot = QStringLiteral("  \u00b7  ");

// A report of one summary block of one line with an empty value.
Report saying(const QString &title, const QString &blockTitle, const QString &line)
{
    return {title, {summaryBlock(blockTitle, {{line, textCell(QString())}})}};
}

// "GHS 120.00  (12.5%)": the margin and its share of the amount.
QString marginWithPercent(const QString &currency, const InvoiceTotals &t)
{
    // A zero or negative amount gives 0%, which also avoids dividing by zero. A margin of 120 on
    // an amount of 960 gives 120 / 960 * 100 = 12.5.
    const double percent = t.amount > 0 ? t.margin / t.amount * 100 : 0;
    return money2(currency, t.margin) + QStringLiteral("  (") + format::fixed(percent, 1) + QStringLiteral("%)");
}

// Prefers the count the answer carries and falls back to the number of invoices listed, so the two
// can differ when the answer has its own count.
QString invoiceCount(const InvoicesAnswer &a)
{
    return a.totals.count.value_or(QString::number(a.invoices.size()));
}

// Number, date and client are put in even when empty. Cashier and method bring their own
// separator, so leaving one out does not leave two dots in a row.
QString invoiceHead(const QString &currency, const InvoiceRecord &i)
{
    QString head = i.number + kDot + reportDate(i.date) + kDot + i.client;
    if (!i.cashier.isEmpty())
        head += kDot + i.cashier;
    if (!i.method.isEmpty())
        head += kDot + paymentMethodWords(i.method);
    return head + ownText("   \u2014   Amount ") + money2(currency, i.amount) + ownText(" \u00b7 Paid ") +
           money2(currency, i.paid) + ownText(" \u00b7 Due ") + money2(currency, i.due);
}

// The flag sets the row apart from ordinary ones as a total. Both callers fill it with totals from
// the answer, not with a sum of the rows above it.
ui::BlockRow totalRow(QList<ui::BlockCell> cells)
{
    ui::BlockRow row{std::move(cells)};
    row.serviceTotal = true;
    return row;
}

// One invoice's lines as a block.
ReportBlock invoiceBlock(const QString &currency, const InvoiceRecord &i, bool costs)
{
    // Headers and cells have to grow together: the costs flag adds two columns here and two cells
    // to each row below, giving six instead of four.
    QStringList headers{ownText("SKU"), ownText("Details"), ownText("Qty"), ownText("Amount")};
    if (costs)
        headers << ownText("Cost") << ownText("Margin");
    ReportBlock block = tableBlock(invoiceHead(currency, i), headers);
    block.codeColumns = {0};
    block.table.rows.reserve(i.lines.size());
    for (const InvoiceLine &l : i.lines) {
        ui::BlockRow row{{textCell(l.sku), textCell(l.details), plainAmountCell(l.qty), plainAmountCell(l.amount)}};
        if (costs)
            row.cells << plainAmountCell(l.cost) << plainAmountCell(l.margin);
        block.table.rows.append(std::move(row));
    }
    return block;
}

// Every line of every invoice, one block each, made when asked for from the
// answer the inputs hold, then the grand totals.
Report invoiceBlocks(const ReportInputs &in, const InvoicesAnswer &a, bool costs)
{
    // Only the maker outlives this call, so it must not hold the reference to the answer or to the
    // currency. The grand totals are read right away and can use both.
    const QString &c = in.currency;
    Report report{costs ? ownText("Detailed Invoice Report (Margins)") : ownText("Detailed Invoice Report (No Cost)"),
                  {}};
    // The maker captures the shared pointer by value, which keeps the answer alive for as long as
    // blocks may be asked for, and it copies the currency. Valid indexes run from 0 to the number
    // of invoices less one. With no invoices no maker is set, and the report has its grand totals
    // alone.
    if (std::shared_ptr<const InvoicesAnswer> held = in.answers.invoices; held && !held->invoices.isEmpty())
        report.made = BlockMaker{int(held->invoices.size()),
                                 [held, c, costs](int index) { return invoiceBlock(c, held->invoices.at(index), costs); }};
    // Cost and margin appear only with the costs flag. The other variant shows the invoice count,
    // paid and due instead.
    const InvoiceTotals &t = a.totals;
    if (costs)
        report.blocks.append(summaryBlock(ownText("Grand totals"),
                                          {{ownText("Amount"), money2Cell(c, t.amount)},
                                           {ownText("Cost"), money2Cell(c, t.cost)},
                                           {ownText("Margin"), textCell(marginWithPercent(c, t))}}));
    else
        report.blocks.append(summaryBlock(ownText("Grand totals"), {{ownText("Invoices"), textCell(invoiceCount(a))},
                                                                    {ownText("Amount"), money2Cell(c, t.amount)},
                                                                    {ownText("Paid"), money2Cell(c, t.paid)},
                                                                    {ownText("Due"), money2Cell(c, t.due)}}));
    return report;
}

// Works on any list whose entries have an id and a name, here customers and users. No id and an id
// that is not in the list both give an empty string, which the caller skips.
QString nameIn(const auto &list, const std::optional<QString> &id)
{
    if (!id)
        return QString();
    for (const auto &entry : list)
        if (entry.id == *id)
            return entry.name;
    return QString();
}

} // namespace

Report invoicesReport(const ReportInputs &in)
{
    // Static, because the reference below is used to the end of the function and must not point to
    // a temporary. Both sides of the choice are existing objects, so no answer is copied.
    static const InvoicesAnswer none;
    const InvoicesAnswer &a = in.answers.invoices ? *in.answers.invoices : none;
    const InvoiceTotals &t = a.totals;
    const QString &c = in.currency;
    // Two layouts return from inside the switch with blocks built in full, the other two go
    // through invoiceBlocks(). There is no default, so a compiler can warn when a new layout is
    // not handled.
    switch (in.filters.invoiceLayout) {
    case InvoiceLayout::summary:
        return {ownText("Invoice Summary"),
                {summaryBlock(ownText("For ") + in.rangeLabel,
                              {{ownText("Invoices"), textCell(invoiceCount(a))},
                               {ownText("Total amount"), money2Cell(c, t.amount)},
                               {ownText("Total paid"), money2Cell(c, t.paid)},
                               {ownText("Total due"), money2Cell(c, t.due)},
                               {ownText("Tax"), money2Cell(c, t.tax)},
                               {ownText("Cost of goods"), money2Cell(c, t.cost)},
                               {ownText("Gross margin"), textCell(marginWithPercent(c, t))}})}};
    case InvoiceLayout::totals: {
        ReportBlock block = tableBlock(QString::number(a.invoices.size()) + ownText(" invoice(s)"),
                                       {ownText("Number"), ownText("Date"), ownText("Client"), ownText("Cashier"),
                                        ownText("Amount"), ownText("Paid"), ownText("Due")});
        block.codeColumns = {0};
        // One more than the invoices, for the TOTAL row.
        block.table.rows.reserve(a.invoices.size() + 1);
        for (const InvoiceRecord &i : a.invoices)
            block.table.rows.append({{textCell(i.number), textCell(reportDate(i.date)), textCell(i.client),
                                      textCell(i.cashier), plainAmountCell(i.amount), plainAmountCell(i.paid),
                                      plainAmountCell(i.due)}});
        // Three empty cells put the word TOTAL under Cashier and the sums under Amount, Paid and
        // Due. A column added to the headers needs a cell here as well.
        block.table.rows.append(totalRow({textCell({}), textCell({}), textCell({}), textCell(ownText("TOTAL")),
                                          plainAmountCell(t.amount), plainAmountCell(t.paid),
                                          plainAmountCell(t.due)}));
        return {ownText("Invoice Totals"), {std::move(block)}};
    }
    case InvoiceLayout::margins:
        return invoiceBlocks(in, a, true);
    // Leaves the switch for the return below it, which would also catch a value outside the enum.
    case InvoiceLayout::detailedNoCost:
        break;
    }
    return invoiceBlocks(in, a, false);
}

Report salesPaymentsReport(const ReportInputs &in)
{
    static const SalesPaymentsAnswer none;
    const SalesPaymentsAnswer &a = in.answers.salesPayments ? *in.answers.salesPayments : none;
    const QString &c = in.currency;
    QStringList names;
    // Names the customer and the staff member the report is filtered by. With both set the title
    // ends in "— customer · staff", and with neither it stays as it is.
    for (const QString &name : {nameIn(in.customers, in.filters.customerId), nameIn(in.users, in.filters.staffId)})
        if (!name.isEmpty())
            names << name;
    QString title = ownText("Sales Payments");
    if (!names.isEmpty())
        title += QStringLiteral(" \u2014 ") + names.join(QStringLiteral(" \u00b7 "));
    // Comes before the choice of detail level, so both layouts can rely on at least one payment.
    if (a.payments.isEmpty())
        return saying(title, ownText("No payments"), ownText("No payments received in this period"));

    if (in.filters.detail != DetailLevel::detailed) {
        ReportBlock list = tableBlock(QString::number(a.payments.size()) + ownText(" payment(s) \u00b7 ") +
                                          money2(c, a.amount),
                                      {ownText("Customer"), ownText("Staff"), ownText("Date"), ownText("Paid by"),
                                       ownText("Invoice"), ownText("Amount")});
        // Column 4 is Invoice, counted from 0, so it has to move along if a column is put in
        // before it.
        list.codeColumns = {4};
        list.table.rows.reserve(a.payments.size() + 1);
        for (const SalesPayment &p : a.payments) {
            // One payment can settle several documents. Their numbers share a cell, such as "A1,
            // A2", and a payment that settled none leaves it empty.
            QStringList settled;
            for (const SettledDocument &d : p.invoices)
                settled << d.orderNo;
            list.table.rows.append({{textCell(p.customer), textCell(p.staff), textCell(reportDate(p.date)),
                                     textCell(paymentMethodWords(p.method)),
                                     textCell(settled.join(QStringLiteral(", "))), plainAmountCell(p.amount)}});
        }
        // Four empty cells and the label fill the columns before Amount. The figure is the
        // answer's own total, the same as in the heading.
        list.table.rows.append(totalRow({textCell({}), textCell({}), textCell({}), textCell({}),
                                         textCell(ownText("TOTAL")), plainAmountCell(a.amount)}));
        ReportBlock methods = tableBlock(ownText("By method"), {ownText("Method"), ownText("Amount")});
        for (const SalesPaymentsAnswer::Method &m : a.byMethod)
            methods.table.rows.append({{textCell(paymentMethodWords(m.method)), money2Cell(c, m.amount)}});
        return {title, {std::move(list), std::move(methods)}};
    }

    Report report{title + ownText(" (Detailed)"), {}};
    // One block for each payment and one for the totals.
    report.blocks.reserve(a.payments.size() + 1);
    for (const SalesPayment &p : a.payments) {
        ReportBlock block = tableBlock(p.customer + kDot + p.staff + kDot + reportDate(p.date) + kDot +
                                           paymentMethodWords(p.method) + QStringLiteral("   \u2014   ") +
                                           money2(c, p.amount) + QStringLiteral("  (") + p.source + u')',
                                       {ownText("Invoice settled"), ownText("Invoice date"), ownText("Amount applied")});
        block.codeColumns = {0};
        // Each row shows the part of the payment applied to that document, while the full amount
        // stands in the block's heading. A payment without documents keeps its heading over an
        // empty table.
        for (const SettledDocument &d : p.invoices)
            block.table.rows.append({{textCell(d.orderNo), textCell(reportDate(d.date)), plainAmountCell(d.amount)}});
        report.blocks.append(std::move(block));
    }
    // Starts with the count and the sum, after which the loop adds one line per payment method.
    // The count is the answer's own when it has one, otherwise the number of payments.
    QList<std::pair<QString, ui::BlockCell>> totals{
        {ownText("Payments"), textCell(a.count.value_or(QString::number(a.payments.size())))},
        {ownText("Total received"), money2Cell(c, a.amount)}};
    for (const SalesPaymentsAnswer::Method &m : a.byMethod)
        totals.append({paymentMethodWords(m.method), money2Cell(c, m.amount)});
    report.blocks.append(summaryBlock(ownText("Totals"), totals));
    return report;
}

// Counts from now to the expiry, with no value when the text is absent or cannot be read. An
// expiry 30 hours ahead gives 1, one 18 hours past gives 0, and one 50 hours past gives -2, so 0
// alone does not tell whether the moment has gone by.
std::optional<qint64> daysLeft(const std::optional<QString> &expiry, const QDateTime &now)
{
    if (!expiry)
        return std::nullopt;
    const QString text = expiry->trimmed();
    QDateTime at;
    // Exactly ten characters means a date without a time, taken as local midnight at the start of
    // that day. The length check sends a text with a time part to the other branch, so its time is
    // kept.
    if (const QDate day = QDate::fromString(text, Qt::ISODate); day.isValid() && text.size() == 10)
        at = QDateTime(day, QTime(0, 0));
    else
        at = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!at.isValid())
        return std::nullopt;
    // Whole days of 24 hours, truncated toward zero.
    return now.msecsTo(at) / (qint64(24) * 3600 * 1000);
}

// A timestamp that carries UTC or an offset is turned into local time before its date is taken,
// since the day can change: 23:30 UTC is already the next day where clocks are two hours ahead.
// Absent, unreadable and plain local values go to reportDate() unchanged.
QString expiryDate(const std::optional<QString> &expiry)
{
    if (!expiry)
        return reportDate(expiry);
    const QDateTime at = QDateTime::fromString(expiry->trimmed(), Qt::ISODateWithMs);
    if (at.isValid() && at.timeSpec() != Qt::LocalTime)
        return at.toLocalTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    return reportDate(expiry);
}

Report expiringReport(const ReportInputs &in)
{
    static const QList<ExpiringBatch> none;
    const QList<ExpiringBatch> &batches = in.answers.expiring ? *in.answers.expiring : none;
    const QString window = QString::number(in.filters.expiryDays);
    const QString &c = in.currency;
    if (batches.isEmpty())
        return saying(ownText("Expiring Stock"), ownText("Nothing expiring"),
                      ownText("No batches expire within ") + window + ownText(" days"));
    // Value and units cover every batch, expired or not. The expired ones are also counted apart,
    // which lets the summary get the rest by subtraction.
    double total = 0, expiredValue = 0, units = 0;
    qsizetype expired = 0;
    for (const ExpiringBatch &b : batches) {
        total += b.value;
        units += b.qtyRemaining;
        if (b.expired) {
            ++expired;
            expiredValue += b.value;
        }
    }
    if (in.filters.detail == DetailLevel::detailed) {
        ReportBlock block = tableBlock(QString::number(batches.size()) + ownText(" batch(es) within ") + window +
                                           ownText(" days \u00b7 Value ") + wholeMoney(c, total),
                                       {ownText("Product"), ownText("SKU"), ownText("Batch"), ownText("Expiry"),
                                        ownText("Time left"), ownText("On hand"), ownText("Value"), ownText("Status")});
        block.table.rows.reserve(batches.size());
        for (const ExpiringBatch &b : batches) {
            // The batch's own expired flag decides the wording, and the day count is used only
            // without it. A batch expiring later today reads "0 days", and one whose expiry cannot
            // be read shows a dash in place of the number.
            const std::optional<qint64> days = daysLeft(b.expiry, in.now);
            const QString left = b.expired ? ownText("Expired")
                                           : (days ? QString::number(*days) : QStringLiteral("\u2014")) +
                                                 ownText(" days");
            block.table.rows.append({{textCell(b.productName), textCell(b.sku), textCell(b.batchNo),
                                      textCell(expiryDate(b.expiry)), textCell(left), wholeQuantityCell(b.qtyRemaining),
                                      plainAmountCell(b.value),
                                      textCell(b.expired ? ownText("EXPIRED") : ownText("Expiring"))}});
        }
        return {ownText("Expiring Stock (Detailed)"), {std::move(block)}};
    }
    const QString batchWord = ownText(" batch(es)");
    // Ten batches with three expired show 3 as already expired, 7 as expiring soon and 10 as the
    // total at risk. The total therefore includes the expired stock.
    Report report{ownText("Expiring Stock"),
                  {summaryBlock(ownText("Summary (within ") + window + ownText(" days)"),
                                {{ownText("Already expired"), textCell(QString::number(expired) + batchWord +
                                                                       QStringLiteral(" \u00b7 ") +
                                                                       wholeMoney(c, expiredValue))},
                                 {ownText("Expiring soon"), textCell(QString::number(batches.size() - expired) + batchWord)},
                                 {ownText("Total at risk"), textCell(QString::number(batches.size()) + batchWord +
                                                                     QStringLiteral(" \u00b7 ") + wholeMoney(c, total))},
                                 {ownText("Units at risk"), wholeQuantityCell(units)}})}};
    // Goes over the batches a second time to list the expired ones, and is skipped when there are
    // none so that no empty table appears.
    if (expired > 0) {
        ReportBlock block = tableBlock(ownText("Already expired \u2014 remove from sale"),
                                       {ownText("Product"), ownText("Expired on"), ownText("On hand"), ownText("Value")});
        for (const ExpiringBatch &b : batches)
            if (b.expired)
                block.table.rows.append({{textCell(b.productName), textCell(expiryDate(b.expiry)),
                                          wholeQuantityCell(b.qtyRemaining), plainAmountCell(b.value)}});
        report.blocks.append(std::move(block));
    }
    return report;
}

Report receivablesReport(const ReportInputs &in)
{
    static const ReceivablesAnswer none;
    const ReceivablesAnswer &a = in.answers.receivables ? *in.answers.receivables : none;
    const QString &c = in.currency;
    const QString title = ownText("Debtors (Aging)");
    const AgeAmounts &t = a.totals;
    // Money owed with nobody listed still shows: telling the owner nobody owes would be wrong.
    const bool owed = t.current != 0 || t.d30 != 0 || t.d60 != 0 || t.d90 != 0 || t.older != 0 || t.total != 0;
    // Both conditions are needed. No rows but a total of 50 still gives the totals block below,
    // without a customer table.
    if (a.rows.isEmpty() && !owed)
        return saying(title, ownText("Nobody owes anything"), ownText("Every invoice and lay-by is either paid or settled."));
    Report report{title,
                  {summaryBlock(ownText("Totals"), {{ownText("0-30 days"), wholeMoneyCell(c, t.current)},
                                                    {ownText("31-60 days"), wholeMoneyCell(c, t.d30)},
                                                    {ownText("61-90 days"), wholeMoneyCell(c, t.d60)},
                                                    {ownText("91-180 days"), wholeMoneyCell(c, t.d90)},
                                                    {ownText("Over 180 days"), wholeMoneyCell(c, t.older)},
                                                    {ownText("Total outstanding"), wholeMoneyCell(c, t.total)}})}};
    // Amounts are owed but no customer is named, so the totals stand alone.
    if (a.rows.isEmpty())
        return report;
    // Has fewer age columns than the totals block: everything past 60 days is one figure here. The
    // order named in the heading is the answer's, as the rows are not sorted in this function.
    ReportBlock block = tableBlock(ownText("By customer - largest first"),
                                   {ownText("Customer"), ownText("Docs"), ownText("0-30"), ownText("31-60"),
                                    ownText("60+"), ownText("Total"), ownText("Oldest")});
    for (const ReceivableRow &r : a.rows) {
        // The 60+ cell adds three age groups, so 20, 10 and 5 show as 35. The total is taken as
        // delivered and not added up from the groups. The age of the oldest debt is text with a
        // letter appended, "45" becoming "45d".
        const AgeAmounts &m = r.amounts;
        block.table.rows.append({{textCell(r.name), textCell(r.invoices), wholeMoneyCell(c, m.current),
                                  wholeMoneyCell(c, m.d30), wholeMoneyCell(c, m.d60 + m.d90 + m.older),
                                  wholeMoneyCell(c, m.total), textCell(r.oldestDays + u'd')}});
    }
    report.blocks.append(std::move(block));
    return report;
}

Report integrityReport(const ReportInputs &in)
{
    static const IntegrityAnswer none;
    const IntegrityAnswer &a = in.answers.integrity ? *in.answers.integrity : none;
    const QString title = ownText("Things That Cannot Be True");
    if (a.findings.isEmpty())
        return saying(title, ownText("Nothing to answer for"),
                      ownText("Every quantity is possible and every payment matches what was owed."));
    const QStringList headers{ownText("What"), ownText("Where"), ownText("What is wrong")};
    // Both tables are filled before the summary is made, because its first two counts are their
    // row counts.
    ReportBlock high = tableBlock(ownText("Fix these with a stocktake"), headers);
    ReportBlock other = tableBlock(ownText("These need a decision, not a count"), headers);
    // Only the exact text "high" selects the first table. Any other severity, even an empty or
    // unknown one, lands in the second, so no finding is dropped and the two counts add up to the
    // total.
    for (const IntegrityFinding &f : a.findings)
        (f.severity == u"high" ? high : other)
            .table.rows.append({{textCell(f.what), textCell(f.where), textCell(f.detail)}});
    Report report{title,
                  {summaryBlock(ownText("What was found"),
                                {{ownText("Impossible quantities"), countCell(high.table.rows.size())},
                                 {ownText("Money that does not add up"), countCell(other.table.rows.size())},
                                 {ownText("Total"), countCell(a.findings.size())}})}};
    // The tables may be moved from only now that the summary has read their sizes. An empty one is
    // left out, and the quantities come before the money.
    if (!high.table.rows.isEmpty())
        report.blocks.append(std::move(high));
    if (!other.table.rows.isEmpty())
        report.blocks.append(std::move(other));
    return report;
}

} // namespace tandivo::reports
