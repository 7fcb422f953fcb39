/*
 * Turns parsed CSV rows into records keyed by header name, and writes rows back as CSV text whose
 * cells a spreadsheet will not run. Writing goes from buildCsv through appendLine, which makes a
 * cell inert and only then lets appendCell decide on quoting. inertCsv joins the two halves: it
 * parses a text and writes the rows out again.
 */
#include "shared/csv/csv.h"
#include "shared/csv/csv_syntax.h"

#include <algorithm>
#include <utility>

namespace tandivo {

namespace {

bool needsQuoting(QStringView cell)
{
    for (QChar c : cell) {
        if (isCsvSpecial(c.unicode()))
            return true;
    }
    return false;
}

void appendCell(QString &out, const QString &cell)
{
    if (!needsQuoting(cell)) {
        out.append(cell);
        return;
    }
    out.append(u'"');
    for (QChar c : cell) {
        if (c == u'"')
            out.append(u'"');
        out.append(c);
    }
    out.append(u'"');
}

void appendLine(QString &out, const QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out.append(u',');
        // Inert first, quoted second: "=A1,B1" gains its apostrophe and is then wrapped in quotes
        // for its comma, so the apostrophe ends up inside the quotes as part of the cell.
        appendCell(out, inertCell(cells[i]));
    }
}

// An optional sign, digits, at most one dot with digits after it.
bool plainNumber(QStringView cell)
{
    // Only one sign is taken off, so "--5" fails on the second one.
    if (!cell.isEmpty() && (cell.front() == u'-' || cell.front() == u'+'))
        cell = cell.mid(1);
    const qsizetype dot = cell.indexOf(u'.');
    const QStringView whole = dot < 0 ? cell : cell.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : cell.mid(dot + 1);
    const auto digits = [](QStringView part) {
        return !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // "-12.50" splits into "12" and "50" and passes. "5." and ".5" fail on an empty part, "1.2.3"
    // on the dot left in its fraction.
    return digits(whole) && (dot < 0 || digits(fraction));
}

} // namespace

QList<CsvRecord> parseCsvToMaps(const QString &text)
{
    return csvRecords(parseCsv(text));
}

QList<CsvRecord> csvRecords(const CsvTable &rows)
{
    if (rows.isEmpty())
        return {};

    QStringList names;
    names.reserve(rows.columnCount(0));
    for (const QStringView heading : rows[0])
        names.append(heading.trimmed().toString().toLower());

    QList<CsvRecord> records;
    for (qsizetype r = 1; r < rows.rowCount(); ++r) {
        const CsvRow row = rows[r];
        CsvRecord record;
        for (qsizetype c = 0; c < names.size(); ++c)
            record.insert(names[c], c < row.size() ? row[c].trimmed().toString() : QString());
        // Judged on the stored values: a repeated column may have replaced one.
        const auto &entries = record.entries();
        if (std::any_of(entries.begin(), entries.end(), [](const auto &e) { return !e.second.isEmpty(); }))
            records.append(std::move(record));
    }
    return records;
}

QString inertCell(const QString &cell)
{
    if (cell.isEmpty())
        return cell;
    const QChar first = cell.front();
    const bool formulaLead = first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
                             first == u'\r';
    // "-5" is returned as it is, while "+49 30" gets the apostrophe because of its space.
    if (!formulaLead || plainNumber(cell))
        return cell;
    // An apostrophe is no formula lead, so passing a cell through here twice adds nothing more.
    return u'\'' + cell;
}

QString inertCsv(const QString &text)
{
    const QList<QStringList> rows = parseCsv(text).toLists();
    if (rows.isEmpty())
        return QString();
    return buildCsv(rows.front(), rows.mid(1));
}

// Row widths are neither checked nor padded against the header; a short row simply gives a shorter
// line.
QString buildCsv(const QStringList &headers, const QList<QStringList> &rows)
{
    QString out;
    appendLine(out, headers);
    for (const QStringList &row : rows) {
        out.append(u'\n');
        appendLine(out, row);
    }
    return out;
}

} // namespace tandivo
