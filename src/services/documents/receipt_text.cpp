/*
 * Lays a receipt out as plain text from top to bottom, one line at a time, through a small lambda
 * that ends each with a line feed. Centred lines and two-part rows are held to 42 columns by the
 * layout helpers, while the order number, the names and the item descriptions are written at full
 * length. The end is either a signature block or the footer.
 */
#include "core/format.h"
#include "services/documents/receipt_layout.h"
#include "services/documents/receipt_template.h"

namespace tandivo {

using namespace documents::layout;

QString ReceiptTemplate::render() const
{
    const BusinessSettings &s = settings;
    const QString &cur = s.currency;
    QString out;
    auto line = [&out](const QString &text) {
        out += text;
        out += QLatin1Char('\n');
    };

    line(center(s.shopName));
    for (const QString &h : headLines(s))
        line(center(h));
    line(rule());
    line(center(reprint ? title + QStringLiteral(" (REPRINT)") : title));
    line(rule());
    line(QStringLiteral("Order: ") + orderNo);
    line(QStringLiteral("Date : ") + dateText(date));
    if (!servedBy.isEmpty())
        line(QStringLiteral("Served by: ") + servedBy);
    if (customerName && !customerName->isEmpty())
        line(QStringLiteral("Customer: ") + *customerName);
    line(rule());

    for (const ReceiptLine &l : lines) {
        line(l.description);
        line(
            row(QStringLiteral("  ") + qty(l.quantity) + QStringLiteral(" x ") + format::grouped(l.unitPrice),
                money(cur, l.lineTotal)));
    }
    line(rule());

    line(row(QStringLiteral("Subtotal"), money(cur, subtotal)));
    const auto taxes = taxByRate(lines, s.taxInclusive);
    // Rates found in the lines get a row each, lowest first; without any, taxTotal gives the only
    // tax row.
    if (taxes.empty()) {
        line(row(QStringLiteral("Tax"), money(cur, taxTotal)));
    } else {
        for (const auto &[rate, tax] : taxes)
            line(row(QStringLiteral("Tax ") + qty(rate) + QLatin1Char('%'), money(cur, tax)));
    }
    line(row(QStringLiteral("TOTAL"), money(cur, total)));

    // A thousandth of slack keeps rounding in the doubles from looking like a debt: with a total
    // of 50, 49.9995 paid is not owing, 49.99 is.
    const bool owing = total > paid + 0.001;
    if (paymentLabel && !paymentLabel->isEmpty()) {
        line(rule());
        line(row(*paymentLabel, money(cur, paid)));
        if (change)
            line(row(QStringLiteral("CHANGE"), money(cur, *change)));
    } else if (paid != 0 || owing) {
        // Reached without a payment label when something was paid or is still due. A negative paid
        // amount counts as well; 0 paid on a total of 0 leaves the whole section out.
        line(rule());
        line(row(QStringLiteral("PAID"), money(cur, paid)));
        if (owing)
            line(row(QStringLiteral("BALANCE"), money(cur, total - paid)));
    }
    line(rule());

    if (deliveryNote) {
        line(QStringLiteral("Received the above goods in good condition."));
        line(QString());
        line(QStringLiteral("Signature: __________________________"));
        line(QString());
        line(QStringLiteral("Name:      __________________________"));
        line(QString());
    } else {
        line(center(s.receiptFooter));
        if (reprint)
            line(center(QStringLiteral("(duplicate receipt)")));
    }
    // Feed past the tear bar.
    line(QStringLiteral("\n\n\n"));
    return out;
}

} // namespace tandivo
