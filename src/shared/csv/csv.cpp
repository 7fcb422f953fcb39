#include "shared/csv/csv.h"

#include <algorithm>
#include <utility>

namespace tandivo {

namespace {

// Commas, double quotes, LF and CR all sort at or below the comma.
bool isSpecial(char16_t c)
{
    return c <= u',' && (c == u',' || c == u'"' || c == u'\n' || c == u'\r');
}

// Reads the text in one pass. A field is a slice of the text unless it holds a
// quote or a CR, in which case its pieces are assembled in a buffer; line ends
// are unified on the fly, so the text is never copied as a whole.
class CsvReader
{
public:
    explicit CsvReader(const QString &text)
        : m_p(reinterpret_cast<const char16_t *>(text.constData())), m_n(text.size())
    {}

    QList<QStringList> read()
    {
        qsizetype i = 0;
        while (i < m_n) {
            const char16_t c = m_p[i];
            if (!isSpecial(c)) {
                ++i;
                continue;
            }
            if (m_quoted) {
                if (c == u'"') {
                    if (i + 1 < m_n && m_p[i + 1] == u'"') {
                        keepRun(i + 1); // one of the two quotes
                        i += 2;
                    } else {
                        keepRun(i);
                        m_quoted = false;
                        ++i;
                    }
                    m_start = i;
                } else if (c == u'\r') {
                    keepRun(i);
                    ++i;
                    if (i == m_n || m_p[i] != u'\n')
                        m_assembled.append(u'\n');
                    m_start = i; // an LF after the CR starts the next run
                } else {
                    ++i; // comma and LF are part of the field
                }
            } else if (c == u'"') {
                keepRun(i);
                m_quoted = true;
                m_start = ++i;
            } else if (c == u',') {
                m_row.append(takeField(i));
                m_start = ++i;
            } else {
                endRow(takeField(i));
                i += (c == u'\r' && i + 1 < m_n && m_p[i + 1] == u'\n') ? 2 : 1;
                m_start = i;
            }
        }
        if (m_start < m_n || !m_assembled.isEmpty() || !m_row.isEmpty())
            endRow(takeField(m_n));
        return std::move(m_table);
    }

private:
    // Moves the field's current run, up to `end`, into the buffer.
    void keepRun(qsizetype end)
    {
        m_assembled.append(QStringView(m_p + m_start, end - m_start));
        m_assembling = true;
    }

    QString takeField(qsizetype end)
    {
        if (!m_assembling)
            return QStringView(m_p + m_start, end - m_start).toString();
        keepRun(end);
        m_assembling = false;
        return std::exchange(m_assembled, QString());
    }

    void endRow(QString field)
    {
        if (m_row.isEmpty() && field.isEmpty())
            return; // a blank line
        m_row.append(std::move(field));
        const qsizetype width = m_row.size();
        m_table.append(std::exchange(m_row, QStringList()));
        m_row.reserve(width);
    }

    const char16_t *m_p;
    qsizetype m_n;
    qsizetype m_start = 0; // first character of the field's current run
    bool m_quoted = false;
    bool m_assembling = false;
    QString m_assembled;
    QStringList m_row;
    QList<QStringList> m_table;
};

bool needsQuoting(QStringView cell)
{
    for (QChar c : cell) {
        if (isSpecial(c.unicode()))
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
        appendCell(out, cells[i]);
    }
}

} // namespace

QList<QStringList> parseCsv(const QString &text)
{
    return CsvReader(text).read();
}

QList<CsvRecord> parseCsvToMaps(const QString &text)
{
    const QList<QStringList> rows = parseCsv(text);
    if (rows.isEmpty())
        return {};

    QStringList names;
    names.reserve(rows.first().size());
    for (const QString &heading : rows.first())
        names.append(heading.trimmed().toLower());

    QList<CsvRecord> records;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QStringList &row = rows[r];
        CsvRecord record;
        for (qsizetype c = 0; c < names.size(); ++c)
            record.insert(names[c], c < row.size() ? row[c].trimmed() : QString());
        // Judged on the stored values: a repeated column may have replaced one.
        const auto &entries = record.entries();
        if (std::any_of(entries.begin(), entries.end(), [](const auto &e) { return !e.second.isEmpty(); }))
            records.append(std::move(record));
    }
    return records;
}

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
