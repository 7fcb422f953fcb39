// parseCsv over a 10 MB product sheet (100,000 rows), against a bare scan of the
// same bytes that only counts commas and line ends, in paired rounds timed by
// the thread's CPU time. One more run shows what dropping the result costs:
// the parse with the table freed outside the clock.

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "process_watch.h"
#include "shared/csv/csv.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <memory>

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
        const double start = tandivo::bench::threadCpuSeconds();
        qsizetype commas = 0;
        qsizetype lines = 0;
        for (const char c : bytes) {
            commas += c == ',';
            lines += c == '\n';
        }
        benchmark::DoNotOptimize(commas);
        benchmark::DoNotOptimize(lines);
        state.SetIterationTime(tandivo::bench::threadCpuSeconds() - start);
    }
    state.SetBytesProcessed(state.iterations() * sheet().size());
}

// What a caller pays: the parse and, in the end, freeing its result.
void BM_ParseCsv(benchmark::State &state)
{
    const QString &text = sheetText();
    for (auto _ : state) {
        const double start = tandivo::bench::threadCpuSeconds();
        {
            tandivo::CsvTable rows = tandivo::parseCsv(text);
            benchmark::DoNotOptimize(rows);
            if (rows.rowCount() != kRows + 1)
                state.SkipWithError("wrong row count");
        }
        state.SetIterationTime(tandivo::bench::threadCpuSeconds() - start);
    }
    state.SetBytesProcessed(state.iterations() * sheet().size());
}

void BM_ParseCsvResultKept(benchmark::State &state)
{
    const QString &text = sheetText();
    for (auto _ : state) {
        auto rows = std::make_unique<tandivo::CsvTable>(tandivo::parseCsv(text));
        benchmark::DoNotOptimize(rows);
        state.PauseTiming();
        rows.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * sheet().size());
}
BENCHMARK(BM_ParseCsvResultKept)->Unit(benchmark::kMillisecond);

constexpr int rounds = 7;
const tandivo::bench::Pair pair{"BM_ParseCsv", BM_ParseCsv, "BM_ByteScan", BM_ByteScan};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    sheetText();
    tandivo::bench::printWatched("parsing the sheet", [] {
        tandivo::CsvTable rows = tandivo::parseCsv(sheetText());
        benchmark::DoNotOptimize(rows);
    });
    tandivo::bench::registerPairedRounds(pair, rounds, 3, true);
    return tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        return tandivo::bench::medianRatio(t, pair, rounds);
    });
}
