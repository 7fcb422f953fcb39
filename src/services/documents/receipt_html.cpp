/*
 * Turns one ReceiptTemplate into a complete HTML page for a 72 mm roll. The template name in the
 * settings picks a font, three sizes and an accent flag, which are filled into one style sheet;
 * html() then appends the page from top to bottom as nested div blocks. The block helpers take
 * their content as finished markup, so data text has to be escaped before it is handed to them. A
 * script at the end measures the laid-out page and sets the height of the printed one.
 */
#include "core/format.h"
#include "services/documents/html_escape.h"
#include "services/documents/receipt_layout.h"
#include "services/documents/receipt_logo.h"
#include "services/documents/receipt_template.h"

namespace tandivo {

using namespace documents::layout;
using documents::escapeHtml;

namespace {

// What differs between the receipt styles; the rest of the style sheet is common to them. The
// members only point at string literals, so a Look can be returned and copied without owning
// anything.
struct Look
{
    QLatin1String font;
    QLatin1String bodySize;
    QLatin1String shopSize;
    QLatin1String totalSize;
    bool accent;
};

// A name that is neither "compact" nor "modern", the empty one included, falls through to the last
// look: monospaced, 12px, no accent. No setting leaves the receipt without a style.
Look lookOf(const QString &receiptTemplate)
{
    const QLatin1String mono("\"Courier New\", monospace");
    if (receiptTemplate == QLatin1String("compact"))
        return {mono, QLatin1String("11px"), QLatin1String("15px"), QLatin1String("14px"), false};
    if (receiptTemplate == QLatin1String("modern"))
        return {QLatin1String("\"Segoe UI\", Arial, sans-serif"), QLatin1String("12px"),
                QLatin1String("17px"), QLatin1String("16px"), true};
    return {mono, QLatin1String("12px"), QLatin1String("17px"), QLatin1String("16px"), false};
}

QString styleSheet(const Look &k)
{
    const QLatin1String accent(k.accent ? " color: #714B67;" : "");
    const QLatin1String band(k.accent ? " background: #714B67; color: #fff; padding: 3px; border-radius: 3px;"
                                      : "");
    // All six markers are filled by one arg call. %5 stands twice, so the shop name and the grand
    // total share the accent colour, while %6 gives the title its coloured band. Without the
    // accent both are empty and the rules stay plain black. A percent sign followed by a digit
    // anywhere in this text would be taken for a marker.
    return QStringLiteral(
               "<style>"
               "@page { size: 72mm auto; margin: 3mm; }"
               " * { box-sizing: border-box; }"
               " body { margin: 0; width: 72mm; color: #000; font-family: %1; font-size: %2; }"
               " .shop { text-align: center; font-weight: bold; font-size: %3;%5 }"
               " .head { text-align: center; font-size: 10px; line-height: 1.4; margin-top: 2px; }"
               " .title { text-align: center; font-weight: bold; letter-spacing: 2px; margin: 6px 0;%6 }"
               " .rule { border-top: 1px dashed #000; margin: 5px 0; }"
               " .meta { font-size: 10px; line-height: 1.5; }"
               " .item { margin: 3px 0; }"
               " .item .nm { font-weight: bold; }"
               " .ln, .tr { display: flex; justify-content: space-between; gap: 8px; }"
               " .ln span:last-child, .tr span:last-child { white-space: nowrap; }"
               " .totals { margin-top: 4px; }"
               " .tr { margin: 1px 0; }"
               " .tr.grand { font-weight: bold; font-size: %4; border-top: 1px solid #000;"
               " margin-top: 3px; padding-top: 4px;%5 }"
               " .tr.b { font-weight: bold; }"
               " .note { text-align: center; font-size: 10px; font-style: italic; margin-top: 3px; }"
               " .ft { text-align: center; margin-top: 8px; font-size: 11px; }"
               " .sig { margin-top: 10px; font-size: 10px; }"
               "</style>")
        .arg(k.font, k.bodySize, k.shopSize, k.totalSize, accent, band);
}

// Browsers ignore "size: 72mm auto", so the page also sets its height to the
// content's once laid out (again when the logo has loaded): the printed page is
// then the width of the roll and as long as the receipt.
const char kFitPageScript[] =
    "<script>(function () {"
    " var s = document.createElement('style'); document.head.appendChild(s);"
    " function fit() {"
    " var px = document.body.getBoundingClientRect().height;"
    " var img = document.querySelector('img'); if (img && !img.complete) px += 56;"
    " s.textContent = '@page { size: 72mm ' + (Math.ceil(px * 25.4 / 96) + 8) + 'mm; }'; }"
    " fit(); window.addEventListener('load', fit); })();</script>";

QString div(const char *cls, const QString &content)
{
    return QStringLiteral("<div class=\"") + QLatin1String(cls) + QStringLiteral("\">") + content +
           QStringLiteral("</div>");
}

// Under the classes "ln" and "tr" the two spans become the left and right ends of a flex row. The
// last span may not wrap, so an amount stays in one piece while a long label breaks. Both parts go
// in as markup.
QString twoParts(const char *cls, const QString &left, const QString &right)
{
    return div(cls, QStringLiteral("<span>") + left + QStringLiteral("</span><span>") + right +
                        QStringLiteral("</span>"));
}

} // namespace

QString ReceiptTemplate::html() const
{
    const BusinessSettings &s = settings;
    // The currency code is the business's own text too.
    const QString cur = escapeHtml(s.currency);
    const Look look = lookOf(s.receiptTemplate);

    QString h = QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>") +
                escapeHtml(orderNo) + QStringLiteral("</title>") + styleSheet(look) +
                QStringLiteral("</head><body>");

    // Logo text that is absent or not Base64 yields no image, and the receipt is then printed
    // without one instead of failing.
    if (const std::optional<QString> logo = documents::logoImageSource(s.logoData)) {
        h += QStringLiteral("<img src=\"") + documents::escapeHtmlStrict(*logo) +
             QStringLiteral("\" style=\"max-height:52px;max-width:70%;object-fit:contain;margin:0 auto 4px;"
                            "display:block\">");
    }
    h += div("shop", escapeHtml(s.shopName));
    QString head;
    for (const QString &line : headLines(s))
        head += QStringLiteral("<div>") + escapeHtml(line) + QStringLiteral("</div>");
    h += div("head", head);
    h += div("title", escapeHtml(title) + (reprint ? QStringLiteral(" (REPRINT)") : QString()));

    QString meta = QStringLiteral("<div>Order: ") + escapeHtml(orderNo) + QStringLiteral("</div>");
    meta += QStringLiteral("<div>Date: ") + dateText(date) + QStringLiteral("</div>");
    if (!servedBy.isEmpty())
        meta += QStringLiteral("<div>Served by: ") + escapeHtml(servedBy) + QStringLiteral("</div>");
    if (customerName && !customerName->isEmpty())
        meta += QStringLiteral("<div>Customer: ") + escapeHtml(*customerName) + QStringLiteral("</div>");
    h += div("meta", meta);
    h += div("rule", QString());

    for (const ReceiptLine &l : lines) {
        // Each item is a block of two rows: the description, then quantity and unit price on the
        // left with the line total on the right. Amounts here carry no currency code; the rows
        // under the totals do.
        h += div("item",
                 div("nm", escapeHtml(l.description)) +
                     twoParts("ln", qty(l.quantity) + QStringLiteral(" x ") + format::grouped(l.unitPrice),
                              format::grouped(l.lineTotal)));
    }
    h += div("rule", QString());

    QString totals = twoParts("tr", QStringLiteral("Subtotal"), money(cur, subtotal));
    const auto taxes = taxByRate(lines, s.taxInclusive);
    // With no positive rate among the lines, the given taxTotal is printed as a single row.
    // Otherwise there is a row for each rate, worked out from the lines, and taxTotal does not
    // appear.
    if (taxes.empty()) {
        totals += twoParts("tr", QStringLiteral("Tax"), money(cur, taxTotal));
    } else {
        for (const auto &[rate, tax] : taxes)
            totals += twoParts("tr", QStringLiteral("Tax ") + qty(rate) + QLatin1Char('%'), money(cur, tax));
    }
    totals += twoParts("tr grand", QStringLiteral("TOTAL"), money(cur, total));
    // Both conditions are needed: without a taxed line there is no tax inside the prices for the
    // note to speak of.
    if (s.taxInclusive && !taxes.empty())
        totals += div("note", QStringLiteral("Prices include VAT"));
    // A payment label decides the form of this part. With one, the paid amount stands under the
    // tender's name and no balance follows, whatever the total is; without one, the rows appear
    // only while something is owed.
    if (paymentLabel && !paymentLabel->isEmpty()) {
        totals += div("rule", QString());
        totals += twoParts("tr", escapeHtml(*paymentLabel), money(cur, paid));
        // Tests whether a value is present, not its size, so a change of 0 is printed too.
        if (change)
            totals += twoParts("tr", QStringLiteral("Change"), money(cur, *change));
    } else if (total > paid + 0.001) {
        // The margin of 0.001 keeps a floating-point remainder from showing as a debt: a total
        // summed as 0.1 + 0.2 against 0.3 paid prints no balance, while one short by 0.01 does. A
        // receipt paid in full without a label gets neither row here, whereas render() still
        // prints PAID.
        totals += div("rule", QString());
        totals += twoParts("tr", QStringLiteral("Paid"), money(cur, paid));
        totals += twoParts("tr b", QStringLiteral("Balance"), money(cur, total - paid));
    }
    h += div("totals", totals);

    // A delivery note has no footer and so no "(duplicate receipt)" line; a repeat of one is
    // marked by REPRINT in its title alone.
    if (deliveryNote) {
        const QString line(22, QLatin1Char('_'));
        h += div("sig", QStringLiteral("Received the above goods in good condition.<br><br>Signature: ") +
                            line + QStringLiteral("<br><br>Name: ") + line);
    } else {
        h += div("ft", escapeHtml(s.receiptFooter) +
                           (reprint ? QStringLiteral("<br>(duplicate receipt)") : QString()));
    }
    // The script measures the body as soon as it is parsed, so it has to come after all the
    // content. A body 400 px high gives ceil(400 * 25.4 / 96) = 106, and with 8 added a page of
    // 114 mm. A logo still loading counts for 56 px more, which covers its greatest height of 52
    // and the margin of 4 below it.
    h += QLatin1String(kFitPageScript);
    h += QStringLiteral("</body></html>");
    return h;
}

} // namespace tandivo
