// A product added to a 200-line cart and the order panel's lines model
// following it (the cart merging the line, pricing tiers and offers,
// notifying; the model taking the lines, then the selection), against the
// least the same change takes: a line made of the product appended to a
// plain list of 200 and taken back, the list's total taken after each (none
// of the cart's code: no tiers, no offers, no notification). Each iteration
// adds one unit of a product not yet in the cart and removes that line
// again, so the cart stays at 200 lines.
// Prints "ratio time(cart and model)/time(plain list)".

#include "bench_ratio.h"
#include "catalog_rows_fixture.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/order/order_lines_model.h"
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

std::vector<pos::CartLineRef> plainLines;

// The line appended, the total of the 201 lines taken, the line taken back
// and the total taken again.
double plainTotal()
{
    double total = 0;
    for (const pos::CartLineRef &line : plainLines)
        total += line->amount();
    return total;
}

void BM_PlainList(benchmark::State &state)
{
    double total = 0;
    for (auto _ : state) {
        auto line = std::make_shared<pos::CartLine>();
        line->product = extra;
        line->quantity = 1;
        line->unitPrice = extra.unitPriceFor(std::nullopt, 1);
        plainLines.push_back(std::move(line));
        total += plainTotal();
        plainLines.pop_back();
        total += plainTotal();
    }
    benchmark::DoNotOptimize(total);
}

void BM_CartAndModel(benchmark::State &state)
{
    for (auto _ : state)
        addAndTakeBack(followed);
    benchmark::DoNotOptimize(followed.model->rowCount());
}

constexpr int rounds = 7;
const bench::Pair pair{"BM_CartAndModel", BM_CartAndModel, "BM_PlainList", BM_PlainList};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    catalog::CatalogProvider provider(bench::catalogueDatabase());
    test::wait(provider.load(), std::chrono::minutes(5));
    const QList<Product> products = provider.products();
    extra = products.at(cartLines);
    for (int i = 0; i < cartLines; ++i) {
        auto line = std::make_shared<pos::CartLine>();
        line->product = products.at(i);
        line->quantity = 1;
        plainLines.push_back(std::move(line));
    }
    fill(followed, products, true);
    std::printf("%lld lines, %lld offers\n", qlonglong(followed.cart->lines().size()),
                qlonglong(followed.cart->offers().size()));

    bench::registerPairedRounds(pair, rounds, 200);
    const int code = bench::runAndPrintRatio(
        argc, argv, [](const bench::Times &t) { return bench::medianRatio(t, pair, rounds); });
    followed = {};
    plainLines.clear();
    return code;
}
