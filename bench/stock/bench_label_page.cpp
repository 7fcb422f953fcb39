// The page of 1,000 barcode labels (1,000 products, one copy each, with
// name and price): each code's bars drawn by zint and written as SVG, the
// texts escaped; against a bare pass that asks zint for the same 1,000
// drawings and writes their bars and the raw texts into one text, in paired
// rounds of thread CPU time.

#include "bench_ratio.h"
#include "paired_rounds.h"

#include "services/documents/label_page.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <zint.h>

using namespace tandivo;
using namespace tandivo::documents;

namespace {

constexpr int kLabels = 1000;

LabelPage g_page;

void makePage()
{
    g_page.pageWidthMm = 40;
    g_page.pageHeightMm = 30;
    g_page.currency = QStringLiteral("GHS");
    for (int i = 0; i < kLabels; ++i) {
        // Half EAN-13 with their check digits, half Code 128.
        QString code;
        if (i % 2 == 0) {
            code = QStringLiteral("200%1").arg(i, 9, 10, QLatin1Char('0'));
            int sum = 0;
            for (int k = 0; k < 12; ++k)
                sum += (code.at(k).digitValue()) * (k % 2 ? 3 : 1);
            code += QString::number((10 - sum % 10) % 10);
        } else {
            code = QStringLiteral("SKU-%1").arg(i);
        }
        g_page.labels.append({QStringLiteral("Product & sons <%1> 500 g").arg(i), code, 1.5 + i % 40, 1});
    }
}

void BM_LabelPage(benchmark::State &state)
{
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        benchmark::DoNotOptimize(labelPageHtml(g_page));
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

void BM_BareDrawings(benchmark::State &state)
{
    for (auto _ : state) {
        const double start = bench::threadCpuSeconds();
        QString out;
        for (const LabelItem &item : std::as_const(g_page.labels)) {
            zint_symbol *symbol = ZBarcode_Create();
            symbol->symbology = item.code.size() == 13 && !item.code.startsWith(u'S') ? BARCODE_EANX : BARCODE_CODE128;
            symbol->show_hrt = 0;
            const QByteArray data = item.code.toUtf8();
            ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
            ZBarcode_Buffer_Vector(symbol, 0);
            out += item.name;
            for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
                out += QString::number(r->x) + u' ' + QString::number(r->width);
            out += item.code;
            ZBarcode_Delete(symbol);
        }
        benchmark::DoNotOptimize(out);
        state.SetIterationTime(bench::threadCpuSeconds() - start);
    }
}

constexpr int kRounds = 7;
const bench::Pair kPair{"BM_LabelPage", BM_LabelPage, "BM_BareDrawings", BM_BareDrawings};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    makePage();
    std::printf("label page of %d labels: %lld characters\n", kLabels,
                static_cast<long long>(labelPageHtml(g_page).size()));
    bench::registerPairedRounds(kPair, kRounds, 3, true);
    return bench::runAndPrintRatio(argc, argv, [&](const bench::Times &t) { return bench::medianRatio(t, kPair, kRounds); });
}
