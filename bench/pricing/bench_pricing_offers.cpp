// One priceBasket call (what the cart runs on every change) for a basket of
// 200 lines against 1,000 live offers, against the least the same answer
// takes (bareLoop: the offers sorted once by what they cover, each line
// weighing only its own), in paired rounds; prints the median "ratio
// priceBasket/bare loop". The times at 100 and 1,000 offers are printed as
// well.

#include "bench_ratio.h"
#include "paired_rounds.h"
#include "services/pricing/offer_engine.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cstdio>
#include <map>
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

struct Fixture
{
    QDateTime now = QDateTime::currentDateTime();
    QList<BasketLine> lines;
    QList<Offer> offers;
    std::optional<QString> branch = QStringLiteral("B1");
};

const Fixture &fixture(int offerCount)
{
    static std::map<int, Fixture> made;
    auto it = made.find(offerCount);
    if (it == made.end()) {
        Fixture f;
        std::mt19937 rng(20240615);
        f.lines = makeBasket(rng);
        f.offers = makeOffers(offerCount, f.now, rng);
        it = made.emplace(offerCount, std::move(f)).first;
    }
    return it->second;
}

// The least the same answer takes: the live offers sorted once into those
// for every line, per category and per product (each offer's kind and scope
// read once), so that each line weighs only the offers that cover it; then
// the best basket offer. Not every kind's arithmetic: a percentage of the
// line for each, which costs less than any of them.
BasketOutcome bareLoop(const Fixture &f)
{
    const Instant at = toInstant(f.now);
    std::vector<const Offer *> basket;
    std::vector<const Offer *> everyLine;
    QHash<QString, std::vector<const Offer *>> byCategory;
    QHash<QString, std::vector<const Offer *>> byProduct;
    for (const Offer &o : f.offers) {
        if (!o.active || at < o.startsAt || at > o.endsAt ||
            (!o.branchIds.isEmpty() && !o.branchIds.contains(*f.branch)))
            continue;
        if (*o.kind == QLatin1String("BASKET"))
            basket.push_back(&o);
        else if (o.scope == QLatin1String("ALL"))
            everyLine.push_back(&o);
        else if (o.scope == QLatin1String("CATEGORY"))
            byCategory[o.categoryId.value_or(QString())].push_back(&o);
        else
            for (const QString &id : o.productIds)
                byProduct[id].push_back(&o);
    }
    static const std::vector<const Offer *> none;
    BasketOutcome out;
    out.lines.resize(f.lines.size());
    double rest = 0;
    for (qsizetype i = 0; i < f.lines.size(); ++i) {
        const BasketLine &line = f.lines[i];
        const double gross = line.quantity * line.unitPrice;
        LineOutcome &best = out.lines[i];
        const auto weigh = [&](const std::vector<const Offer *> &offers) {
            for (const Offer *o : offers) {
                const double d = std::min(o->value / 100 * gross, gross);
                if (d > best.discount) {
                    best.discount = d;
                    best.label = o->name;
                }
            }
        };
        weigh(everyLine);
        if (line.categoryId) {
            const auto it = byCategory.constFind(*line.categoryId);
            weigh(it == byCategory.cend() ? none : *it);
        }
        const auto it = byProduct.constFind(line.productId);
        weigh(it == byProduct.cend() ? none : *it);
        rest += gross - best.discount;
    }
    for (const Offer *o : basket)
        if (!o->minSpend || rest >= *o->minSpend)
            out.basketDiscount = std::max(out.basketDiscount, o->value / 100 * rest);
    return out;
}

template <int Offers> void BM_PriceBasket(benchmark::State &state)
{
    const Fixture &f = fixture(Offers);
    for (auto _ : state) {
        BasketOutcome out = priceBasket(f.lines, f.offers, f.now, f.branch);
        benchmark::DoNotOptimize(out);
    }
}

void BM_BareLoop(benchmark::State &state)
{
    const Fixture &f = fixture(1000);
    for (auto _ : state) {
        BasketOutcome out = bareLoop(f);
        benchmark::DoNotOptimize(out);
    }
}

constexpr int rounds = 7;
const tandivo::bench::Pair pricing{"BM_PriceBasket1000", BM_PriceBasket<1000>, "BM_BareLoop", BM_BareLoop};

} // namespace

int main(int argc, char **argv)
{
    benchmark::RegisterBenchmark("BM_PriceBasket100", BM_PriceBasket<100>)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(200);
    tandivo::bench::registerPairedRounds(pricing, rounds, 100);
    return tandivo::bench::runAndPrintRatio(argc, argv, [](const tandivo::bench::Times &t) {
        std::printf("per change, %d lines x 100 offers: %.1f us\n", basketLines,
                    tandivo::bench::timeOf(t, "BM_PriceBasket100") / 1000);
        return tandivo::bench::medianRatio(t, pricing, rounds);
    });
}
