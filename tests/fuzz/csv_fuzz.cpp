// libFuzzer target for the CSV reader; built by scripts/fuzz-csv, not by CMake.
// Besides surviving any input, the reader must give rows that the writer can
// write and the reader read back unchanged.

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

void check(const QString &text)
{
    const QList<QStringList> table = parseCsv(text);
    for (const QStringList &row : table) {
        require(!row.isEmpty(), "empty row");
        require(row.size() > 1 || !row.first().isEmpty(), "blank line kept as a row");
        for (const QString &field : row)
            require(!field.contains(u'\r'), "CR left in a field");
    }

    const QList<CsvRecord> records = parseCsvToMaps(text);
    require(records.size() <= qMax<qsizetype>(0, table.size() - 1), "more records than data rows");
    for (const CsvRecord &r : records) {
        bool any = false;
        for (const CsvRecord::Entry &e : r.entries())
            any = any || !e.second.isEmpty();
        require(any, "record with no value");
    }

    if (!table.isEmpty())
        require(parseCsv(buildCsv(table.first(), table.mid(1))) == table,
                "written rows read back differently");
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
