// One priceBasket call (what the cart runs on every change) for a basket of
// 200 lines against 100 and then 1,000 live offers; prints
// "ratio time(1000)/time(100)".

#include "bench_ratio.h"
#include "features/pricing/offer_engine.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <cstdio>
#include <random>

using namespace tandivo::pricing;

namespace {

constexpr int basketLines = 200;
constexpr int productCount = 5000;
constexpr int categoryCount = 60;

QString productId(int i)
{
    return QStringLiteral("prod-%1").arg(i, 5, 10, QLatin1Char('0'));
}
QString categoryId(int i)
{
    return QStringLiteral("cat-%1").arg(i);
}

QList<BasketLine> makeBasket(std::mt19937 &rng)
{
    std::uniform_int_distribution<int> product(0, productCount - 1);
    std::uniform_int_distribution<int> qty(1, 12);
    std::uniform_int_distribution<int> cents(50, 5000);
    QList<BasketLine> lines;
    for (int i = 0; i < basketLines; ++i) {
        const int p = product(rng);
        lines.push_back({productId(p), categoryId(p % categoryCount), double(qty(rng)), cents(rng) / 100.0});
    }
    return lines;
}

// A mix like a shop's: mostly offers on a few products, some on a category,
// a few on everything, and a few whole-basket offers; all live at `now`.
QList<Offer> makeOffers(int count, const QDateTime &now, std::mt19937 &rng)
{
    static const char *const lineKinds[] = {"PERCENT_OFF", "AMOUNT_OFF", "SPECIAL_PRICE", "MULTIBUY"};
    std::uniform_int_distribution<int> product(0, productCount - 1);
    std::uniform_int_distribution<int> category(0, categoryCount - 1);
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_int_distribution<int> roll(0, 99);
    QList<Offer> offers;
    for (int i = 0; i < count; ++i) {
        Offer o;
        o.id = QString::number(i);
        o.name = QStringLiteral("Offer %1").arg(i);
        o.startsAt = toInstant(now.addDays(-7));
        o.endsAt = toInstant(now.addDays(7));
        const int r = roll(rng);
        if (r < 2) {
            o.kind = QStringLiteral("BASKET");
            o.value = 5;
            o.minSpend = 100;
            offers.push_back(o);
            continue;
        }
        o.kind = QString::fromLatin1(lineKinds[kind(rng)]);
        o.value = 1 + roll(rng) % 20;
        o.buyQty = 2;
        o.freeQty = 1;
        if (r < 5) {
            o.scope = QStringLiteral("ALL");
        } else if (r < 20) {
            o.scope = QStringLiteral("CATEGORY");
            o.categoryId = categoryId(category(rng));
        } else {
            for (int k = 0; k < 4; ++k)
                o.productIds.push_back(productId(product(rng)));
        }
        if (r % 3 == 0)
            o.branchIds = {QStringLiteral("B1"), QStringLiteral("B2")};
        offers.push_back(o);
    }
    return offers;
}

void registerFor(int offerCount)
{
    benchmark::RegisterBenchmark(("priceBasket/" + std::to_string(offerCount)).c_str(),
                                 [offerCount](benchmark::State &state) {
                                     std::mt19937 rng(20240615);
                                     const QDateTime now = QDateTime::currentDateTime();
                                     const QList<BasketLine> lines = makeBasket(rng);
                                     const QList<Offer> offers = makeOffers(offerCount, now, rng);
                                     const std::optional<QString> branch = QStringLiteral("B1");
                                     for (auto _ : state) {
                                         BasketOutcome out = priceBasket(lines, offers, now, branch);
                                         benchmark::DoNotOptimize(out);
                                     }
                                 })
        ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char **argv)
{
    registerFor(100);
    registerFor(1000);
    return tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        const double t100 = t.at("priceBasket/100");
        const double t1000 = t.at("priceBasket/1000");
        std::printf("per change, %d lines x 100 offers: %.1f us\n", basketLines, t100 / 1000);
        std::printf("per change, %d lines x 1000 offers: %.1f us\n", basketLines, t1000 / 1000);
        return t1000 / t100;
    });
}
