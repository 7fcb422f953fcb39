// libFuzzer target for the CSV reader; built by scripts/fuzz-csv, not by CMake.
// Besides surviving any input, the reader must read exactly what the
// character-at-a-time rules read, and give rows that the writer can write and
// the reader read back unchanged.

#include "../shared/csv/csv_reference.h"
#include "shared/csv/csv.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

using namespace tandivo;

namespace {

void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "csv_fuzz: %s\n", what);
        __builtin_trap();
    }
}

// The table read through its views, cell by cell, against owned rows.
bool sameRows(const CsvTable &table, const QList<QStringList> &rows)
{
    if (table.rowCount() != rows.size())
        return false;
    qsizetype r = 0;
    for (const CsvRow row : table) {
        if (row.size() != rows[r].size() || table.columnCount(r) != row.size())
            return false;
        qsizetype c = 0;
        for (const QStringView cell : row) {
            if (cell != rows[r][c] || table.cell(r, c) != cell)
                return false;
            ++c;
        }
        ++r;
    }
    return true;
}

void check(const QString &text)
{
    const CsvTable table = parseCsv(text);
    const QList<QStringList> rows = table.toLists();
    require(sameRows(table, rows), "views and owned rows differ");
    require(rows == test::referenceParseCsv(text), "read otherwise than the rules read");
    for (const QStringList &row : rows) {
        require(!row.isEmpty(), "empty row");
        require(row.size() > 1 || !row.first().isEmpty(), "blank line kept as a row");
        for (const QString &field : row)
            require(!field.contains(u'\r'), "CR left in a field");
    }

    const QList<CsvRecord> records = parseCsvToMaps(text);
    require(records.size() <= qMax<qsizetype>(0, rows.size() - 1), "more records than data rows");
    for (const CsvRecord &r : records) {
        bool any = false;
        for (const CsvRecord::Entry &e : r.entries())
            any = any || !e.second.isEmpty();
        require(any, "record with no value");
    }

    if (!rows.isEmpty()) {
        // Written, every cell comes back as its inert form.
        QList<QStringList> inert = rows;
        for (QStringList &row : inert)
            for (QString &field : row)
                field = inertCell(field);
        require(parseCsv(buildCsv(rows.first(), rows.mid(1))).toLists() == inert,
                "written rows read back differently");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the decoding: UTF-8 as files come, or raw UTF-16 so
    // that lone surrogates and any code unit reach the reader too.
    if (size == 0)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype n = qsizetype(size - 1);
    if (data[0] & 1)
        check(QString(reinterpret_cast<const QChar *>(bytes), n / 2));
    else
        check(QString::fromUtf8(bytes, n));
    return 0;
}
