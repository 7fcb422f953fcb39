/*
 * Turns a list of labels into one printable HTML page and reports the ones whose barcode could not
 * be drawn. labelDocument writes the style sheet from the page's two lengths, then builds the
 * markup of an entry once and appends it for the number of copies.
 */
#include "services/documents/label_page.h"

#include "core/format.h"
#include "services/documents/barcode_svg.h"
#include "services/documents/html_escape.h"

#include <QLocale>

#include <cmath>
#include <utility>

namespace tandivo::documents {

// Whole numbers take the integer path, so 40 becomes "40.0" while 42.5 stays "42.5". The bound of
// 1e15 keeps the cast within the range of qint64, and infinities and NaN never reach it.
QString labelLength(double mm)
{
    if (std::isfinite(mm) && mm == std::trunc(mm) && std::abs(mm) < 1e15)
        return QString::number(qint64(mm)) + QStringLiteral(".0");
    return QString::number(mm, 'f', QLocale::FloatingPointShortest);
}

// Drops the list of labels left out; call labelDocument when the user should hear about them.
QString labelPageHtml(const LabelPage &page)
{
    return labelDocument(page).html;
}

LabelDocument labelDocument(const LabelPage &page)
{
    LabelDocument out;
    const QString w = labelLength(page.pageWidthMm);
    const QString h = labelLength(page.pageHeightMm);
    QString html;
    html += QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>Barcode labels</title>\n"
                           "<style>\n");
    html += QStringLiteral("/* Two lengths and nothing else: a keyword with them is invalid and the browser falls "
                           "back to A4; the orientation follows from the ratio, so a turned label swaps them. */\n");
    html += QStringLiteral("@page { size: %1mm %2mm; margin: 0; }\n").arg(w, h);
    html += QStringLiteral("* { box-sizing: border-box; }\n");
    html += QStringLiteral("html, body { margin: 0; padding: 0; width: %1mm; font-family: Arial, Helvetica, "
                           "sans-serif; }\n")
                .arg(w);
    // A label is exactly as large as the page, with its padding counted inside by border-box.
    // Content that does not fit is cut off instead of running onto another page.
    html += QStringLiteral(".label { width: %1mm; height: %2mm; padding: 0.6mm; display: flex; flex-direction: "
                           "column; align-items: center; justify-content: center; gap: 0.2mm; overflow: hidden; }\n")
                .arg(w, h);
    html += QStringLiteral("/* A break before every label but the first, never after the last: a break there "
                           "would feed a blank label instead of stopping at the gap. */\n");
    // The selector matches a label that directly follows another, so copies break like different
    // labels do, and an entry left out causes no blank page.
    html += QStringLiteral(".label + .label { break-before: page; page-break-before: always; }\n");
    html += QStringLiteral(".name { font-size: 6pt; font-weight: 600; line-height: 1.05; text-align: center; "
                           "max-height: 2.1em; overflow: hidden; margin: 0; }\n");
    html += QStringLiteral(".bc { width: 100%; flex: 1 1 auto; min-height: 0; display: block; }\n");
    html += QStringLiteral(".bc svg { width: 100%; height: 100%; display: block; }\n");
    html += QStringLiteral(".code { font-size: 5.5pt; line-height: 1; letter-spacing: .4px; font-family: \"Courier "
                           "New\", monospace; margin: 0; }\n");
    html += QStringLiteral(".price { font-size: 8.5pt; font-weight: 700; line-height: 1.05; margin: 0; }\n");
    html += QStringLiteral("@media print { body { -webkit-print-color-adjust: exact; } }\n");
    html += QStringLiteral("</style></head><body>");
    for (qsizetype at = 0; at < page.labels.size(); ++at) {
        const LabelItem &item = page.labels.at(at);
        // Drawn once, written into each copy.
        QString bars;
        // Drawing comes before any markup of the entry, so a failure leaves nothing half written
        // in the page.
        try {
            bars = labelBarcodeSvg(item.code);
        } catch (const BarcodeError &) {
            // Stores the position in the input list, which still matches the caller's labels
            // although the page holds fewer.
            out.leftOut.append(at);
            continue;
        }
        QString label = QStringLiteral("<div class=\"label\">");
        if (page.withName) {
            label += QStringLiteral("<div class=\"name\">");
            appendEscapedHtml(label, item.name);
            label += QStringLiteral("</div>");
        }
        label += QStringLiteral("<div class=\"bc\">") + bars + QStringLiteral("</div>");
        label += QStringLiteral("<div class=\"code\">");
        appendEscapedHtml(label, item.code);
        label += QStringLiteral("</div>");
        if (page.withPrice) {
            label += QStringLiteral("<div class=\"price\">");
            appendEscapedHtml(label, QString(page.currency + u' ' + format::fixed(item.price, 2)));
            label += QStringLiteral("</div>");
        }
        label += QStringLiteral("</div>");
        // Makes room for all copies at once. With zero copies nothing is written, and the entry is
        // not reported as left out.
        html.reserve(html.size() + label.size() * item.copies);
        for (int i = 0; i < item.copies; ++i)
            html += label;
    }
    html += QStringLiteral("</body></html>");
    out.html = std::move(html);
    return out;
}

} // namespace tandivo::documents
