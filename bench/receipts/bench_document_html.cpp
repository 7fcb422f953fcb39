// The A4 page of a 500-line invoice, against concatenating the same cell
// texts into one string (the least any page of those rows must do).

#include "bench_ratio.h"
#include "paired_rounds.h"

#include "services/documents/document_html.h"
#include "services/settings/business_settings.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tandivo;

constexpr int kLines = 500;
// Both sides make this many pages an iteration, so the number cancels out of the ratio and only
// lengthens what is timed: 20 pages of 500 rows are 10,000 rows.
constexpr int kPagesPerIteration = 20;

// Built on the first call and then kept, so both sides read the very same rows.
const DocData &invoice()
{
    static const DocData d = [] {
        QList<QStringList> rows;
        for (int i = 0; i < kLines; ++i) {
            // Every seventh name holds characters that must be escaped.
            const QString name = i % 7 == 0 ? QStringLiteral("Nails & screws <50mm> box %1").arg(i)
                                            : QStringLiteral("Portland cement 50kg bag, grade %1").arg(i);
            // Only the name and the quantity (1 to 12) change from row to row; the amounts are
            // fixed texts, not worked out. The total below agrees with them: 500 times 14,250.00
            // is 7,125,000.00.
            rows.push_back({name, QString::number(i % 12 + 1), QStringLiteral("1,250.00"),
                            QStringLiteral("5"), QStringLiteral("15%"), QStringLiteral("14,250.00")});
        }
        return DocData(QStringLiteral("Customer Invoice"), QStringLiteral("INV-000512"),
                       QDateTime(QDate(2024, 3, 9), QTime(14, 5)), QStringLiteral("Bill To"),
                       {QStringLiteral("Ama Owusu & Co"), QStringLiteral("14 Oxford St, Osu")},
                       {{QStringLiteral("Salesperson"), QStringLiteral("Kofi")},
                        {QStringLiteral("Currency"), QStringLiteral("GHS")}},
                       {QStringLiteral("Product"), QStringLiteral("Qty"), QStringLiteral("Price"),
                        QStringLiteral("Disc.%"), QStringLiteral("Tax"), QStringLiteral("Amount")},
                       rows, {DocTotal(QStringLiteral("Total"), QStringLiteral("GHS 7,125,000.00"), true)},
                       QStringLiteral("Thank you!"));
    }();
    return d;
}

const BusinessSettings &settings()
{
    static const BusinessSettings s = [] {
        BusinessSettings b;
        b.shopName = QStringLiteral("Kwame Mart");
        b.addressLine = QStringLiteral("12 Ring Road");
        b.phone = QStringLiteral("0302 123 456");
        return b;
    }();
    return s;
}

void BM_ConcatRowTexts(benchmark::State &state)
{
    const DocData &d = invoice();
    for (auto _ : state) {
        for (int n = 0; n < kPagesPerIteration; ++n) {
            // Starts empty for each page with no space reserved, so the string's growth over 3,000
            // cells (500 rows of six) counts in the baseline's time.
            QString out;
            for (const QStringList &row : d.rows) {
                for (const QString &cell : row)
                    out += cell;
            }
            benchmark::DoNotOptimize(out);
        }
    }
}

void BM_RenderDocumentHtml(benchmark::State &state)
{
    const DocData &d = invoice();
    for (auto _ : state) {
        for (int n = 0; n < kPagesPerIteration; ++n) {
            QString html = documents::renderDocumentHtml(settings(), d);
            // Keeps the compiler from dropping a page that nothing reads.
            benchmark::DoNotOptimize(html);
        }
    }
}

// An odd number, so that the median is the ratio of one actual round.
constexpr int kRounds = 9;
// The page comes first and the baseline second: the ratio says how many times dearer the page is
// than joining its texts.
const tandivo::bench::Pair kPair{"BM_RenderDocumentHtml", BM_RenderDocumentHtml, "BM_ConcatRowTexts",
                                 BM_ConcatRowTexts};

} // namespace

int main(int argc, char **argv)
{
    // Called only to build the rows before any timing, so that the first round does not pay for
    // them.
    invoice();
    tandivo::bench::registerPairedRounds(kPair, kRounds, 20);
    return tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        return tandivo::bench::medianRatio(t, kPair, kRounds);
    });
}
