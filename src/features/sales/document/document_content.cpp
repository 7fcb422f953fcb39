/*
 * Turns an order and the business settings into the texts that leave the application: the A4
 * document, its HTML, the plain summary and the e-mail subject. documentData gathers party, facts,
 * rows and totals, and documentHtml passes them to the template renderer. Amounts on that path go
 * through a DocumentCurrency, while summaryText writes them as stored. The fixed words are plain
 * literals, so they do not follow the interface language.
 */
#include "features/sales/document/document_content.h"

#include "features/sales/document/document_currency.h"
#include "features/sales/document/number_text.h"
#include "services/documents/document_html.h"

#include "core/format.h"
#include "data/models/sales_order.h"
#include "services/settings/business_settings.h"

namespace tandivo::sales {

namespace {

const QString kEmDash = QStringLiteral("\u2014");

QString customerName(const SalesOrder &order)
{
    return order.customer ? order.customer->name : QStringLiteral("Walk-in");
}

// The name always comes first, so a walk-in sale still has one line. Address and phone follow only
// when they are filled in.
QStringList partyLines(const SalesOrder &order)
{
    QStringList lines{customerName(order)};
    if (order.customer) {
        for (const std::optional<QString> &detail : {order.customer->address, order.customer->phone}) {
            if (detail && !detail->isEmpty())
                lines << *detail;
        }
    }
    return lines;
}

// The order must match the headings in documentData. Prices and line totals go through the
// currency and carry no code; quantity and the two percentages are never converted.
QStringList rowOf(const SalesOrderLine &line, const DocumentCurrency &currency)
{
    return {line.description,
            numberText(line.quantity),
            currency.figure(line.unitPrice),
            line.discountPct == 0 ? kEmDash : numberText(line.discountPct),
            line.taxRate == 0 ? kEmDash : numberText(line.taxRate) + QLatin1Char('%'),
            currency.figure(line.lineTotal)};
}

} // namespace

// Any type other than the two tested is labelled as an invoice.
QString documentLabel(const SalesOrder &order)
{
    if (order.type == QLatin1String("QUOTATION"))
        return QStringLiteral("Quotation");
    if (order.type == QLatin1String("LAYBY"))
        return QStringLiteral("Layby");
    return QStringLiteral("Customer Invoice");
}

DocData documentData(const SalesOrder &order, const BusinessSettings &settings)
{
    // One converter serves the rows and the totals, so a page cannot mix currencies. For a foreign
    // document with a rate of 12.5, a stored 125 prints as 10.00.
    const DocumentCurrency currency(order, settings);
    QList<QPair<QString, QString>> meta;
    if (order.userName && !order.userName->isEmpty())
        meta.append({QStringLiteral("Salesperson"), *order.userName});
    meta.append({QStringLiteral("Currency"), currency.metaText()});

    QList<QStringList> rows;
    rows.reserve(order.lines.size());
    for (const SalesOrderLine &line : order.lines)
        rows.append(rowOf(line, currency));

    QList<DocTotal> totals{{QStringLiteral("Untaxed"), currency.money(order.subtotal), false}};
    if (order.taxTotal > 0)
        totals.append({QStringLiteral("Tax"), currency.money(order.taxTotal), false});
    totals.append({QStringLiteral("Total"), currency.money(order.total), true});
    totals.append({QStringLiteral("Paid"), currency.money(order.amountPaid), false});
    // Subtracts the stored amounts first and converts the result, so the balance is rounded just
    // once. At a rate of 3, a total of 100 with 50 paid leaves 50, which prints as 16.67.
    totals.append({QStringLiteral("Balance Due"), currency.money(order.total - order.amountPaid), true});

    return DocData(documentLabel(order), order.orderNo, order.createdAt, QStringLiteral("Bill To"),
                   partyLines(order), std::move(meta),
                   {QStringLiteral("Product"), QStringLiteral("Qty"), QStringLiteral("Price"),
                    QStringLiteral("Disc.%"), QStringLiteral("Tax"), QStringLiteral("Amount")},
                   std::move(rows), std::move(totals), settings.receiptFooter);
}

QString documentHtml(const SalesOrder &order, const BusinessSettings &settings)
{
    return documents::renderDocumentHtml(settings, documentData(order, settings));
}

QString summaryText(const SalesOrder &order, const BusinessSettings &settings)
{
    QString out;
    // Adds the newline itself, so an empty string gives a blank separator line.
    const auto line = [&out](const QString &text) { out += text + QLatin1Char('\n'); };
    // WhatsApp shows text between asterisks in bold, so both must stay on this one line.
    line(QLatin1Char('*') + settings.shopName + QStringLiteral(" \u2014 ") + documentLabel(order) +
         QLatin1Char(' ') + order.orderNo + QLatin1Char('*'));
    // The date as the service sent it, in its own offset.
    line(QStringLiteral("Date: ") + order.createdAt.toString(QStringLiteral("yyyy-MM-dd")));
    line(QStringLiteral("Customer: ") + customerName(order));
    line(QString());
    // Prints the stored line total; it is not worked out from quantity and price.
    for (const SalesOrderLine &l : order.lines)
        line(l.description + QStringLiteral("  ") + numberText(l.quantity) + QStringLiteral(" x ") +
             format::fixed(l.unitPrice) + QStringLiteral(" = ") + format::fixed(l.lineTotal));
    line(QString());
    line(QStringLiteral("Total: ") + businessMoney(settings, order.total));
    line(QStringLiteral("Paid: ") + businessMoney(settings, order.amountPaid));
    line(QStringLiteral("Balance: ") + businessMoney(settings, order.total - order.amountPaid));
    line(QString());
    line(settings.receiptFooter);
    return out;
}

QString emailSubject(const SalesOrder &order, const BusinessSettings &settings)
{
    return documentLabel(order) + QLatin1Char(' ') + order.orderNo + QStringLiteral(" from ") +
           settings.shopName;
}

} // namespace tandivo::sales
