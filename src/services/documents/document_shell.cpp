/*
 * Builds a complete HTML page for one business document in a single string: the head with two
 * style sheets, one of five headers, the party and details block, the table of lines, the totals
 * and an optional footer. documentShell fixes that order, and the block functions append to the
 * same Page. Data goes in escaped through text(), div() and rows(), while raw() and divRaw() take
 * markup that is already finished. The class names written here are the ones the style sheets
 * select on, so both have to change together.
 */
#include "services/documents/document_shell.h"

#include "services/documents/document_styles.h"
#include "services/documents/html_escape.h"
#include "services/documents/receipt_layout.h"
#include "services/documents/receipt_logo.h"
#include "services/settings/business_settings.h"

#include <QLocale>
#include <QStringList>

#include <cstring>
#include <optional>

namespace tandivo::documents {

namespace {

using L = QLatin1String;

// Appends markup as it is and data texts escaped, into one growing string.
class Page
{
public:
    explicit Page(qsizetype expected) { m_out.reserve(expected); }

    Page &operator<<(L markup)
    {
        m_out.append(markup);
        return *this;
    }
    Page &operator<<(const char *markup) { return *this << L(markup); }
    // Markup made here (joined escaped texts, the date).
    Page &raw(const QString &markup)
    {
        m_out.append(markup);
        return *this;
    }
    Page &text(QStringView data)
    {
        appendEscapedHtml(m_out, data);
        return *this;
    }
    // The class name goes out unescaped, so it has to be a literal from this code; the data is
    // escaped.
    Page &div(const char *cls, QStringView data)
    {
        *this << "<div class=\"" << cls << "\">";
        return text(data) << "</div>";
    }
    Page &divRaw(const char *cls, const QString &markup)
    {
        return (*this << "<div class=\"" << cls << "\">").raw(markup) << "</div>";
    }

    // The body rows of the lines table, written straight into the page: the
    // loop that makes a long document, one piece of markup between two cells.
    void rows(const QList<QStringList> &rows)
    {
        static constexpr QStringView rowStart = u"<tr><td class=\"\">";
        static constexpr QStringView between = u"</td><td class=\"r\">";
        static constexpr QStringView rowEnd = u"</td></tr>";
        // Upper bound for the rows, with every character counted at its largest growth. A row with
        // the cells "A&B" and "5" counts 27 + (19 + 15) + (19 + 5) = 85 characters, of which 54
        // get written.
        qsizetype room = 0;
        for (const QStringList &row : rows) {
            room += rowStart.size() + rowEnd.size();
            for (const QString &cell : row)
                room += between.size() + kEscapedGrowth * cell.size();
        }
        const qsizetype start = m_out.size();
        m_out.resize(start + room);
        // Taken after the resize, which may move the buffer. Nothing may change m_out again before
        // the truncate, or both pointers would be left on old memory.
        char16_t *const begin = reinterpret_cast<char16_t *>(m_out.data());
        char16_t *w = begin + start;
        const auto put = [&w](QStringView markup) {
            std::memcpy(w, markup.utf16(), size_t(markup.size()) * sizeof(char16_t));
            w += markup.size();
        };
        for (const QStringList &row : rows) {
            // An empty row has no front() to read. Its nine characters fit in the 27 already
            // counted for the row.
            if (row.isEmpty()) {
                put(u"<tr></tr>");
                continue;
            }
            put(rowStart);
            w = writeEscapedHtml(w, row.front());
            for (qsizetype i = 1; i < row.size(); ++i) {
                put(between);
                w = writeEscapedHtml(w, row[i]);
            }
            put(rowEnd);
        }
        // Cuts off the unused part of the estimate. The length is measured from the start of the
        // page, so the markup before the rows stays, and with no rows nothing changes.
        m_out.truncate(w - begin);
    }

    QString take() { return std::move(m_out); }

private:
    QString m_out;
};

// Escapes the texts but inserts the separator as it is, because the separators are markup
// themselves. A single text gets no separator and an empty list gives an empty string.
QString joinedEscaped(const QStringList &texts, QStringView separator)
{
    QString out;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out.append(separator);
        appendEscapedHtml(out, texts[i]);
    }
    return out;
}

constexpr QStringView kInlineSeparator = u" &nbsp;\u2022&nbsp; ";
constexpr QStringView kStacked = u"<br>";

// Address, city, phone, e-mail and website, those not empty.
QStringList detailLines(const BusinessSettings &s, bool telPrefix)
{
    if (telPrefix)
        return layout::headLines(s);
    QStringList out;
    for (const QString &line : {s.addressLine, s.city, s.phone, s.email, s.website}) {
        if (!line.isEmpty())
            out.push_back(line);
    }
    return out;
}

// An empty result means there is no usable logo, which three of the headers test before writing a
// wrapper around it.
QString logoImage(const BusinessSettings &s)
{
    const std::optional<QString> source = logoImageSource(s.logoData);
    if (!source)
        return QString();
    // The source lands inside a quoted attribute, so it needs the strict escape; the one for text
    // leaves quotes alone and a quote would end the attribute.
    return QStringLiteral("<img src=\"") + escapeHtmlStrict(*source) +
           QStringLiteral("\" style=\"max-height:64px;max-width:160px;object-fit:contain\">");
}

QString dayText(const QDateTime &d, const char *pattern)
{
    // The value's own fields, whatever the machine's locale.
    return QLocale::c().toString(d.date(), QLatin1String(pattern));
}

// Holds references, so the settings and the data must outlive it; it exists only during one
// documentShell call. The logo is finished markup or empty.
struct Parts
{
    const BusinessSettings &s;
    const DocData &d;
    QString logo;
};

// The logo's wrapper is left out when there is no logo, since an empty one would still take the
// 16px gap of the flex row.
void classicHeader(Page &p, const Parts &x)
{
    p << "<div class=\"head\">";
    if (!x.logo.isEmpty())
        (p << "<div>").raw(x.logo) << "</div>";
    p << "<div style=\"flex:1\">";
    p.div("shop", x.s.shopName).divRaw("details", joinedEscaped(detailLines(x.s, true), kInlineSeparator));
    p << "</div><div class=\"doc\">";
    p.div("label", x.d.title).div("no", x.d.number);
    p << "</div></div>";
}

// Logo and shop details share one inner box, so that the band has just two children to push to its
// opposite edges.
void modernHeader(Page &p, const Parts &x)
{
    p << "<div class=\"band\"><div class=\"band-left\">";
    if (!x.logo.isEmpty())
        (p << "<div class=\"logo-chip\">").raw(x.logo) << "</div>";
    p << "<div>";
    p.div("shop", x.s.shopName).divRaw("details", joinedEscaped(detailLines(x.s, true), kInlineSeparator));
    p << "</div></div><div class=\"doc\">";
    p.div("label", x.d.title).div("no", x.d.number);
    p << "</div></div>";
}

// The logo's box is written even when empty: it holds the left side, and without it the row's
// single child would move from the right edge to the left.
void professionalHeader(Page &p, const Parts &x)
{
    (p << "<div class=\"prohead\"><div>").raw(x.logo) << "</div><div class=\"pro-right\">";
    p.div("pro-title", x.d.title).div("pro-shop", x.s.shopName);
    p.divRaw("pro-details", joinedEscaped(detailLines(x.s, false), kStacked));
    p << "</div></div>";
}

void notebookHeader(Page &p, const Parts &x)
{
    p << "<div class=\"notehead\"><div class=\"note-biz\">";
    if (!x.logo.isEmpty())
        (p << "<div style=\"margin-bottom:6px\">").raw(x.logo) << "</div>";
    p.div("shop", x.s.shopName).divRaw("details", joinedEscaped(detailLines(x.s, false), kStacked));
    p << "</div><div class=\"note-banner\">";
    p.div("note-doc", x.d.title);
    p << "<div class=\"note-no\">No. ";
    p.text(x.d.number) << "</div></div></div>";
}

// Also shows the party, date and extra fields that metaBlock shows under the other headers, so
// documentShell skips metaBlock for this layout.
void statementHeader(Page &p, const Parts &x)
{
    const QString t = shortTitle(x.d.title);
    p.div("st-title", t);
    p << "<div class=\"st-head\"><div>";
    p.div("st-k", u"From").div("st-v", x.s.shopName);
    p.divRaw("st-sub", joinedEscaped(detailLines(x.s, false), kStacked));
    p << "</div><div>";
    const QStringList &party = x.d.partyLines;
    // The first party line stands as the name and the rest go below it. With no lines a dash is
    // shown, and mid(1) of an empty list is again empty.
    p.div("st-k", x.d.partyLabel)
        .div("st-v", party.isEmpty() ? QStringView(u"\u2014") : QStringView(party.front()));
    p.divRaw("st-sub", joinedEscaped(party.mid(1), kStacked));
    p << "</div><div class=\"st-right\">";
    // For the title "Customer Invoice" this label reads "INVOICE #". The temporary string lives
    // until the end of the statement, long enough for the view that div() takes.
    p.div("st-k", QString(t + QStringLiteral(" #"))).div("st-v", x.d.number);
    (p << "<div class=\"st-k\" style=\"margin-top:18px\">DATE</div><div class=\"st-v\">")
            .raw(dayText(x.d.date, "dd/MM/yyyy"))
        << "</div>";
    for (const auto &[label, value] : x.d.meta)
        p.div("st-m", label.toUpper()).div("st-v", value);
    p << "</div></div>";
}

// The label is written as markup and must be a literal. Pass escape as false only for a value made
// in this code, such as the formatted date.
void kvRow(Page &p, const char *label, QStringView value, bool escape)
{
    p << "<div class=\"row\"><span class=\"k\">" << label << "</span><span>";
    if (escape)
        p.text(value);
    else
        p.raw(value.toString());
    p << "</span></div>";
}

void metaBlock(Page &p, const Parts &x, bool withNumber)
{
    p << "<div class=\"meta\"><div class=\"party\">";
    p.div("k", x.d.partyLabel);
    for (const QString &line : x.d.partyLines)
        (p << "<div>").text(line) << "</div>";
    p << "</div><div class=\"kv\">";
    // Asked for with the professional header, which does not print the number itself.
    if (withNumber)
        kvRow(p, "Number", x.d.number, true);
    kvRow(p, "Date", dayText(x.d.date, "yyyy-MM-dd"), false);
    // These labels are data and need escaping, so the rows are written here instead of through
    // kvRow.
    for (const auto &[label, value] : x.d.meta) {
        (p << "<div class=\"row\"><span class=\"k\">").text(label) << "</span><span>";
        p.text(value) << "</span></div>";
    }
    p << "</div></div>";
}

// The first column is the description; the others are right-aligned amounts.
L cellClass(qsizetype column)
{
    // The quotes belong to the value, as the caller writes it right after the equals sign. The
    // classes must match those in Page::rows, or headings and cells would align differently.
    return column == 0 ? L("\"\"") : L("\"r\"");
}

void linesTable(Page &p, const DocData &d)
{
    p << "<table><thead><tr>";
    for (qsizetype i = 0; i < d.columns.size(); ++i)
        (p << "<th class=" << cellClass(i) << ">").text(d.columns[i]) << "</th>";
    p << "</tr></thead><tbody>";
    if (d.rows.isEmpty()) {
        p << "<tr><td colspan=\"";
        // The message spans the whole table; the minimum of 1 keeps the span valid when there are
        // no columns either.
        p.raw(QString::number(qMax<qsizetype>(1, d.columns.size())));
        p << "\" style=\"color:#888\">No items.</td></tr>";
    }
    p.rows(d.rows);
    p << "</tbody></table>";
}

void totalsBlock(Page &p, const DocData &d)
{
    p << "<div class=\"totals\">";
    // A bold total gets the extra class "g", which the style sheets use to set it apart.
    for (const DocTotal &t : d.totals) {
        (p << (t.bold ? "<div class=\"row g\"><span>" : "<div class=\"row\"><span>")).text(t.label);
        (p << "</span><span>").text(t.value) << "</span></div>";
    }
    p << "</div>";
}

// Room for the style sheets and header, and for the rows however much they
// grow when escaped, so the page is never copied while it is built.
qsizetype expectedSize(const DocData &d)
{
    // The 20 per cell and 30 per row cover the 19 and 27 characters that Page::rows counts; the
    // constant below is for everything else.
    qsizetype cells = 0;
    for (const QStringList &row : d.rows) {
        for (const QString &c : row)
            cells += 20 + kEscapedGrowth * c.size();
        cells += 30;
    }
    return 12288 + cells;
}

} // namespace

QString shortTitle(const QString &title)
{
    // Trimming comes first, or a trailing space would make the last piece empty. A split gives at
    // least one piece, so constLast() also holds for an empty title.
    return title.trimmed().split(QLatin1Char(' ')).constLast().toUpper();
}

// The sheet and the flags arrive separately, so the caller has to pair a sheet with the header
// whose classes it styles. The template's sheet follows the base sheet, which lets it win between
// rules of equal weight.
QString documentShell(const BusinessSettings &settings, const DocData &data, QLatin1String css,
                      ShellFlags flags)
{
    const Parts x{settings, data, flags.monochrome ? QString() : logoImage(settings)};
    Page p(expectedSize(data));
    p << "<!doctype html><html><head><meta charset=\"utf-8\"><title>";
    p.text(data.number) << "</title><style>" << baseDocStyle() << css << "</style></head><body>";

    if (flags.headerModern)
        modernHeader(p, x);
    else if (flags.headerPro)
        professionalHeader(p, x);
    else if (flags.headerNote)
        notebookHeader(p, x);
    else if (flags.headerStatement)
        statementHeader(p, x);
    else
        classicHeader(p, x);

    // This tests the flag and not the header that was drawn: with a second header flag set, the
    // page would show that header and lose the party and date.
    if (!flags.headerStatement)
        metaBlock(p, x, flags.headerPro);
    linesTable(p, data);
    totalsBlock(p, data);
    if (data.footer && !data.footer->isEmpty())
        p.div("foot", *data.footer);
    p << "</body></html>";
    return p.take();
}

} // namespace tandivo::documents
