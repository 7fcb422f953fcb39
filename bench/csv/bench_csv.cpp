// parseCsv over a 10 MB product sheet (100,000 rows), against a bare scan of the
// same bytes that only counts commas and line ends. Two more runs show where the
// time goes: the parse with the result dropped outside the clock, and building
// a result of the same shape (one text per field) with no reading at all.

#include "bench_ratio.h"
#include "shared/csv/csv.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace {

constexpr int kRows = 100000;

// A spreadsheet export as it comes: CR LF line ends, some quoted names with
// commas and doubled quotes, empty cells; about 100 bytes a row.
const QByteArray &sheet()
{
    static const QByteArray bytes = [] {
        QByteArray out;
        out.reserve(kRows * 110);
        out += "sku,name,category,price,cost,quantity,barcode,unit,supplier,notes\r\n";
        for (int i = 0; i < kRows; ++i) {
            const QByteArray n = QByteArray::number(i);
            out += "SKU-" + n.rightJustified(6, '0') + ',';
            if (i % 4 == 0)
                out += "\"Cola, 330ml can " + n + "\",";
            else if (i % 9 == 0)
                out += "\"The \"\"Big\"\" bottle " + n + "\",";
            else
                out += "Mineral water 1.5l pack " + n + ',';
            out += (i % 3 == 0 ? "Drinks," : "Groceries,");
            out += QByteArray::number(5 + i % 50) + ".50," + QByteArray::number(3 + i % 40) + ".25,";
            out += QByteArray::number(i % 200) + ',';
            out += "6001234" + n.rightJustified(6, '0') + ',';
            out += (i % 2 == 0 ? "pcs," : ",");
            out += (i % 7 == 0 ? "Kumasi Traders Ltd," : "Accra Wholesale,");
            out += (i % 5 == 0 ? "seasonal item\r\n" : "\r\n");
        }
        return out;
    }();
    return bytes;
}

const QString &sheetText()
{
    static const QString text = QString::fromUtf8(sheet());
    return text;
}

void BM_ByteScan(benchmark::State &state)
{
    const QByteArray &bytes = sheet();
    for (auto _ : state) {
        qsizetype commas = 0;
        qsizetype lines = 0;
        for (const char c : bytes) {
            commas += c == ',';
            lines += c == '\n';
        }
        benchmark::DoNotOptimize(commas);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * sheet().size());
}
BENCHMARK(BM_ByteScan)->Unit(benchmark::kMillisecond);

// What a caller pays: the parse and, in the end, freeing its result.
void BM_ParseCsv(benchmark::State &state)
{
    const QString &text = sheetText();
    for (auto _ : state) {
        QList<QStringList> rows = tandivo::parseCsv(text);
        benchmark::DoNotOptimize(rows);
        if (rows.size() != kRows + 1)
            state.SkipWithError("wrong row count");
    }
    state.SetBytesProcessed(state.iterations() * sheet().size());
}
BENCHMARK(BM_ParseCsv)->Unit(benchmark::kMillisecond);

void BM_ParseCsvResultKept(benchmark::State &state)
{
    const QString &text = sheetText();
    for (auto _ : state) {
        auto rows = std::make_unique<QList<QStringList>>(tandivo::parseCsv(text));
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        rows.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * sheet().size());
}
BENCHMARK(BM_ParseCsvResultKept)->Unit(benchmark::kMillisecond);

// The floor for any reader that gives one text per field: a result of the same
// shape and field lengths, built and freed without reading anything.
void BM_SameShapeNoReading(benchmark::State &state)
{
    const QString &text = sheetText();
    std::vector<qsizetype> widths;
    std::vector<qsizetype> lengths;
    for (const QStringList &row : tandivo::parseCsv(text)) {
        widths.push_back(row.size());
        for (const QString &f : row)
            lengths.push_back(f.size());
    }
    for (auto _ : state) {
        QList<QStringList> rows;
        qsizetype at = 0;
        auto length = lengths.cbegin();
        for (const qsizetype width : widths) {
            QStringList row;
            row.reserve(width);
            for (qsizetype i = 0; i < width; ++i, ++length) {
                row.append(QString(text.constData() + at, *length));
                at += *length + 1;
            }
            rows.append(std::move(row));
        }
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(state.iterations() * sheet().size());
}
BENCHMARK(BM_SameShapeNoReading)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return tandivo::bench::runAndPrintRatio(argc, argv, "BM_ParseCsv", "BM_ByteScan");
}
