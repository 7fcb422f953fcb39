/*
 * Writes a report as an HTML page, whole or in pieces, and as plain text. Both page functions go
 * through the same head, block and foot helpers, appending to one string, so the pieces joined
 * together give the same page. Blocks are taken one by one with blockAt(), and blockLines()
 * supplies the row order and totals to page and text alike. Titles, cells and letterhead texts are
 * escaped on the page, while the plain text takes them as they are.
 */
#include "features/reports/output/report_page.h"

#include "features/reports/output/block_lines.h"

#include "services/documents/html_escape.h"
#include "services/documents/page_shell.h"
#include "services/documents/receipt_logo.h"

#include <QLatin1StringView>

namespace tandivo::reports {

namespace {

using documents::appendEscapedHtml;

// The colours are CSS variables used but not defined in this sheet. Headers from the second on are
// aligned right to stand over the cells that appendCells() gives class r.
constexpr QStringView
    kStyle(u".head { display:flex; align-items:flex-start; gap:16px; border-bottom:2px solid "
           u"var(--accent); padding-bottom:10px; }\n"
           u"  .shop { font-size:20px; font-weight:bold; color:var(--accent); }\n"
           u"  .details { font-size:11px; color:var(--muted); margin-top:3px; }\n"
           u"  h2 { margin:14px 0 2px; } .range { color:var(--muted); font-size:12px; margin-bottom:6px; }\n"
           u"  h3 { margin:16px 0 6px; font-size:14px; color:var(--accent); }\n"
           u"  table { width:100%; border-collapse:collapse; font-size:12px; }\n"
           u"  th { text-align:left; border-bottom:2px solid var(--line); padding:6px 4px; }\n"
           u"  td { padding:6px 4px; border-bottom:1px solid var(--rule); }\n"
           u"  td.r, th:not(:first-child) { text-align:right; }\n"
           u"  .foot { margin-top:24px; font-size:10px; color:var(--faint); text-align:center; }\n");

const QString kDash = QStringLiteral("  \u2014  ");

void appendCells(QString &out, const QList<ui::BlockCell> &cells)
{
    // The first cell of a row is its label and stays left; the rest are aligned right as figures.
    for (int c = 0; c < cells.size(); ++c) {
        out += c == 0 ? QLatin1StringView("<td class=\"\">") : QLatin1StringView("<td class=\"r\">");
        appendEscapedHtml(out, cells.at(c).text);
        out += QLatin1StringView("</td>");
    }
}

void appendBlock(QString &out, const ReportBlock &block)
{
    out += QLatin1StringView("<h3>");
    appendEscapedHtml(out, block.title);
    out += QLatin1StringView("</h3><table>");
    if (block.hasHeaders) {
        out += QLatin1StringView("<tr>");
        for (const ui::BlockColumn &column : block.table.columns) {
            out += QLatin1StringView("<th>");
            appendEscapedHtml(out, column.title);
            out += QLatin1StringView("</th>");
        }
        out += QLatin1StringView("</tr>");
    }
    const QList<ui::BlockRow> &rows = block.table.rows;
    if (rows.isEmpty()) {
        // The notice spans the table: 5 columns with headers give a colspan of 5, while a block
        // without headers gets 2.
        const qsizetype span = block.hasHeaders ? block.table.columns.size() : 2;
        out += QLatin1StringView("<tr><td colspan=\"") + QString::number(span) +
               QLatin1StringView("\" style=\"color:var(--faint)\">No data.</td></tr>");
    } else {
        // The order holds indices into rows, with the service's totals moved to the end, so rows
        // must not be walked directly here.
        const BlockLines lines = blockLines(block);
        for (int r : lines.order) {
            out += QLatin1StringView("<tr>");
            appendCells(out, rows.at(r).cells);
            out += QLatin1StringView("</tr>");
        }
        // Only a totals row made by blockLines() gets the bold style; the service's own total rows
        // were written above like the others.
        if (!lines.totals.isEmpty()) {
            out += QLatin1StringView("<tr style=\"font-weight:bold;border-top:2px solid var(--line)\">");
            appendCells(out, lines.totals);
            out += QLatin1StringView("</tr>");
        }
    }
    out += QLatin1StringView("</table>");
}

void appendJoined(QString &out, const QList<ui::BlockCell> &cells, bool skipEmpty)
{
    // The dash goes before a cell once another has been written, which an index could not tell
    // when cells are skipped. "Total", "", "50" gives "Total  —  50" with skipEmpty, and two
    // dashes around an empty place without it.
    bool first = true;
    for (const ui::BlockCell &cell : cells) {
        if (skipEmpty && cell.text.isEmpty())
            continue;
        if (!first)
            out += kDash;
        out += cell.text;
        first = false;
    }
}

// About the size of what is written, so that a long page grows once or twice.
qsizetype roughSize(const Report &report)
{
    qsizetype cells = 0;
    for (const ReportBlock &block : report.blocks)
        for (const ui::BlockRow &row : block.table.rows)
            cells += row.cells.size();
    // A hint for reserve() only: 1000 cells give 4096 + 40000 = 44096 characters. A poor estimate
    // costs a reallocation, not correctness.
    return 4096 + cells * 40;
}

// What a piece of the page is let grow to before it is handed on.
constexpr qsizetype kPieceChars = 512 * 1024;

void appendHead(QString &out, const Report &report, const PageHead &head)
{
    out += documents::pageShell(report.title, kStyle);
    out += QLatin1StringView("\n  <div class=\"head\">");
    // Only an image data address reaches the page: a stored value of any
    // other kind could close the attribute and write markup of its own.
    if (const std::optional<QString> logo = documents::logoImageSource(head.letterhead.logoData)) {
        out += QLatin1StringView("<div><img src=\"") + *logo +
               QLatin1StringView("\" style=\"max-height:60px;max-width:150px;object-fit:contain\"></div>");
    }
    out += QLatin1StringView("<div><div class=\"shop\">");
    appendEscapedHtml(out, head.letterhead.shopName);
    out += QLatin1StringView("</div><div class=\"details\">");
    for (int i = 0; i < head.letterhead.details.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(" &nbsp;\u2022&nbsp; ");
        // Details are escaped one at a time, since the separator holds entities that escaping the
        // joined line would turn into visible text.
        appendEscapedHtml(out, head.letterhead.details.at(i));
    }
    out += QLatin1StringView("</div></div></div>\n  <h2>");
    appendEscapedHtml(out, report.title);
    out += QLatin1StringView("</h2>\n  <div class=\"range\">");
    appendEscapedHtml(out, head.rangeLabel);
    out += QLatin1StringView("</div>\n  ");
}

void appendFoot(QString &out, const PageHead &head)
{
    out += QLatin1StringView("\n  <div class=\"foot\">Generated ") +
           head.generated.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
           QLatin1StringView("</div>\n");
    out += documents::pageEnd();
}

} // namespace

QString reportPage(const Report &report, const PageHead &head)
{
    QString out;
    out.reserve(roughSize(report));
    appendHead(out, report, head);
    const int blocks = blockCount(report);
    for (int i = 0; i < blocks; ++i)
        appendBlock(out, blockAt(report, i));
    appendFoot(out, head);
    return out;
}

void writeReportPage(const Report &report, const PageHead &head,
                     const std::function<void(QByteArrayView piece)> &piece)
{
    QString out;
    // A quarter more than the limit, 655360 characters in all, leaves room for the block that
    // crosses it.
    out.reserve(kPieceChars + kPieceChars / 4);
    // Nothing is handed on for an empty buffer. The view points into a local array, so the
    // receiver has to use or copy the bytes before it returns. Pieces end between whole stretches
    // of markup, so converting each to UTF-8 separately splits no character.
    const auto handOn = [&] {
        if (out.isEmpty())
            return;
        const QByteArray bytes = out.toUtf8();
        piece(bytes);
        out.clear();
    };
    appendHead(out, report, head);
    const int blocks = blockCount(report);
    for (int i = 0; i < blocks; ++i) {
        appendBlock(out, blockAt(report, i));
        // Tested after a whole block, so one very long block makes a piece larger than the limit.
        // The limit counts characters, and the bytes may be more.
        if (out.size() >= kPieceChars)
            handOn();
    }
    // The end whole in the last piece.
    handOn();
    appendFoot(out, head);
    handOn();
}

QString reportText(const Report &report, const QString &shopName, const QString &rangeLabel)
{
    QString out;
    // Text carries no markup, so half the page's estimate is reserved.
    out.reserve(roughSize(report) / 2);
    out += reportSubject(shopName, report.title) + u'\n';
    out += rangeLabel + u'\n';
    const int blocks = blockCount(report);
    for (int i = 0; i < blocks; ++i) {
        // Held for the whole step: the indices in lines are valid for this block's rows. A block
        // without rows leaves just its title, with no notice as on the page.
        const ReportBlock block = blockAt(report, i);
        out += QLatin1StringView("\n*") + block.title + QLatin1StringView("*\n");
        const BlockLines lines = blockLines(block);
        for (int r : lines.order) {
            // Empty cells keep their place in body rows, so a value's position still tells its
            // column; the totals row below drops them.
            appendJoined(out, block.table.rows.at(r).cells, false);
            out += u'\n';
        }
        if (!lines.totals.isEmpty()) {
            appendJoined(out, lines.totals, true);
            out += u'\n';
        }
    }
    out += u'\n';
    return out;
}

QString reportSubject(const QString &shopName, const QString &title)
{
    // Also the first line of reportText(), so changing the form here changes both.
    return shopName + QStringLiteral(" \u2014 ") + title;
}

} // namespace tandivo::reports
