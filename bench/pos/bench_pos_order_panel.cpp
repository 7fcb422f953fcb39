// A product added to a 200-line cart and the order panel's lines model
// following it, against the cart's own work for the same change (merging
// the line, pricing tiers and offers, notifying). Each iteration adds one
// unit of a product not yet in the cart and removes that line again, so the
// cart stays at 200 lines; the subject's model follows both changes as the
// till's does (the lines, then the selection).
// Prints "ratio time(cart and model)/time(cart)".

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "features/pos/cart_provider.h"
#include "features/pos/order_lines_model.h"
#include "paired_rounds.h"
#include "services/catalog/catalog_provider.h"
#include "services/pricing/offer.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <memory>

using namespace tandivo;

namespace {

constexpr int cartLines = 200;

struct Till
{
    std::unique_ptr<pos::CartProvider> cart;
    std::unique_ptr<pos::OrderLinesModel> model;
};

Till plain;
Till followed;
Product extra;

QList<pricing::Offer> offers()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    pricing::Offer category;
    category.id = QStringLiteral("o1");
    category.name = QStringLiteral("Household 10% off");
    category.kind = QStringLiteral("PERCENT_OFF");
    category.scope = QStringLiteral("CATEGORY");
    category.categoryId = QStringLiteral("cat_1");
    category.value = 10;
    category.startsAt = pricing::toInstant(now.addDays(-7));
    category.endsAt = pricing::toInstant(now.addDays(7));
    pricing::Offer basket = category;
    basket.id = QStringLiteral("o2");
    basket.name = QStringLiteral("5% off baskets over 500");
    basket.kind = QStringLiteral("BASKET");
    basket.scope = QStringLiteral("ALL");
    basket.value = 5;
    basket.minSpend = 500;
    return {category, basket};
}

void fill(Till &till, const QList<Product> &products, bool withModel)
{
    till.cart = std::make_unique<pos::CartProvider>(bench::catalogueDatabase());
    till.cart->setOffers(offers());
    for (int i = 0; i < cartLines; ++i)
        till.cart->addProduct(products.at(i));
    if (!withModel)
        return;
    till.model = std::make_unique<pos::OrderLinesModel>();
    pos::CartProvider *cart = till.cart.get();
    pos::OrderLinesModel *model = till.model.get();
    model->setLines(cart->lines());
    QObject::connect(cart, &pos::CartProvider::changed, model, [cart, model] {
        model->setLines(cart->lines());
        model->setSelected(cart->lines().isEmpty() ? nullptr : cart->lines().last());
    });
}

void addAndTakeBack(Till &till)
{
    till.cart->addProduct(extra);
    till.cart->removeLine(till.cart->lines().last());
}

void BM_Cart(benchmark::State &state)
{
    for (auto _ : state)
        addAndTakeBack(plain);
    benchmark::DoNotOptimize(plain.cart->total());
}

void BM_CartAndModel(benchmark::State &state)
{
    for (auto _ : state)
        addAndTakeBack(followed);
    benchmark::DoNotOptimize(followed.model->rowCount());
}

constexpr int rounds = 7;
const bench::Pair pair{"BM_CartAndModel", BM_CartAndModel, "BM_Cart", BM_Cart};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    catalog::CatalogProvider provider(bench::catalogueDatabase());
    test::wait(provider.load(), std::chrono::minutes(5));
    const QList<Product> products = provider.products();
    extra = products.at(cartLines);
    fill(plain, products, false);
    fill(followed, products, true);
    std::printf("%lld lines, %lld offers\n", qlonglong(plain.cart->lines().size()),
                qlonglong(plain.cart->offers().size()));

    bench::registerPairedRounds(pair, rounds, 200);
    const int code = bench::runAndPrintRatio(
        argc, argv, [](const bench::Times &t) { return bench::medianRatio(t, pair, rounds); });
    followed = {};
    plain = {};
    return code;
}
