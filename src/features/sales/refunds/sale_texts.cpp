/*
 * Turns a recorded sale into the short texts of a list row and into rendered till receipts. Both
 * receipt functions fill a ReceiptTemplate of the same width and return its rendering. They differ
 * in where the amounts come from: a refund works out its subtotal and tax from the lines and total
 * it is given, while a reprint copies the figures stored with the sale.
 */
#include "features/sales/refunds/sale_texts.h"

#include "services/documents/receipt_template.h"

#include "core/format.h"
#include "data/models/sales_order.h"

namespace tandivo::sales {

namespace {

// A sale without a customer gives no value, not an empty name, so that each caller decides what to
// show: saleSubtitle() writes "Walk-in", the receipts pass the absence on to the template.
std::optional<QString> customerOf(const SalesOrder &sale)
{
    return sale.customer ? std::optional<QString>(sale.customer->name) : std::nullopt;
}

QString reprintTitle(const QString &type)
{
    if (type == QLatin1String("REFUND") || type == QLatin1String("QUOTATION") ||
        type == QLatin1String("LAYBY"))
        return type;
    return QStringLiteral("RECEIPT");
}

} // namespace

QString ghsMoney(double amount)
{
    return QStringLiteral("GHS ") + format::fixed(amount);
}

// The count is of lines, not of units: a single line with quantity 5 reads "1 item(s)".
QString saleSubtitle(const SalesOrder &sale)
{
    return customerOf(sale).value_or(QStringLiteral("Walk-in")) + QStringLiteral(" \u00b7 ") +
           sale.createdAt.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral(" \u00b7 ") +
           QString::number(sale.lines.size()) + QStringLiteral(" item(s)");
}

QString saleKind(const SalesOrder &sale)
{
    if (sale.type == QLatin1String("QUOTATION"))
        return QStringLiteral("Quote");
    if (sale.type == QLatin1String("LAYBY"))
        return QStringLiteral("Layby");
    if (sale.type == QLatin1String("REFUND"))
        return QStringLiteral("Refund");
    // Every other type, an unknown one included, is shown as an invoice.
    return QStringLiteral("Invoice");
}

QString refundReceipt(const BusinessSettings &settings, const SalesOrder &invoice, const QString &method,
                      const QList<ReceiptLine> &lines, double total, const QString &servedBy,
                      const QDateTime &now)
{
    ReceiptTemplate receipt;
    receipt.width = 42;
    receipt.settings = settings;
    receipt.title = QStringLiteral("REFUND (against ") + invoice.orderNo + QLatin1Char(')');
    receipt.orderNo = invoice.orderNo;
    receipt.date = now;
    receipt.customerName = customerOf(invoice);
    receipt.servedBy = servedBy;
    receipt.lines = lines;
    // The lines are before tax: the subtotal is their sum and the tax the
    // rest, so that the receipt adds up to the total paid back.
    double subtotal = 0;
    for (const ReceiptLine &l : lines)
        subtotal += l.lineTotal;
    receipt.subtotal = subtotal;
    // With lines of 40 and 60 and a total of 115, the subtotal is 100 and the tax 15.
    receipt.taxTotal = total - subtotal;
    receipt.total = total;
    receipt.paid = total;
    receipt.paymentLabel = QStringLiteral("Refund via ") + method;
    return receipt.render();
}

QString reprintReceipt(const BusinessSettings &settings, const SalesOrder &sale)
{
    ReceiptTemplate receipt;
    receipt.width = 42;
    receipt.settings = settings;
    receipt.title = reprintTitle(sale.type);
    receipt.orderNo = sale.orderNo;
    // The date of the sale, not of the reprint.
    receipt.date = sale.createdAt;
    receipt.customerName = customerOf(sale);
    receipt.servedBy = sale.userName.value_or(QString());
    for (const SalesOrderLine &l : sale.lines)
        receipt.lines.append(ReceiptLine(l.description, l.quantity, l.unitPrice, l.lineTotal, l.taxRate));
    receipt.subtotal = sale.subtotal;
    receipt.taxTotal = sale.taxTotal;
    receipt.total = sale.total;
    // What was paid when recorded, which may be less than the total, as on a part-paid lay-by.
    receipt.paid = sale.amountPaid;
    receipt.reprint = true;
    return receipt.render();
}

} // namespace tandivo::sales
