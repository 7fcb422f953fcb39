/*
 * Checks how the cart turns added products into priced lines and totals: merging, quantity limits,
 * tax, price tiers, typed prices and offers. Each test builds its own Till, changes the cart
 * through CartProvider and reads the result back from the lines. A line is held by a CartLineRef
 * that follows later changes and stays readable after the line has left the cart. Offers are timed
 * by a clock the test moves by hand, so results do not depend on the day of the run.
 */
#include "pos_fixtures.h"
#include "test_home.h"

#include "core/clock.h"
#include "core/money.h"
#include "data/local/app_database.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/checkout/sale_document.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

using namespace tandivo;
using namespace tandivo::pos;
using test::customer;
using test::offersFrom;
using test::product;

namespace {

// Sums of decimal prices carry tiny binary errors, which 1e-9 absorbs while still being far below
// a cent. The tolerance is absolute, so it also works around zero, where a relative comparison
// does not.
bool sameMoney(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Compares an amount as it would be shown, to two decimals.
QString cents(double v)
{
    return QString::number(v, 'f', 2);
}

// A cart over a database that these tests never write to.
struct Till
{
    // Members are built in this order and destroyed in reverse: the home exists before the
    // connection is opened, and the cart, which works on the database and the clock, comes last
    // and goes first.
    test::TestHome home;
    db::AppDatabase db{db::openConnection()};
    ManualClock clock{QDateTime(QDate(2024, 6, 15), QTime(12, 0), Qt::LocalTime)};
    CartProvider cart{db, clock};

    // The index must be that of an existing line. The result refers to the line itself, so a test
    // can keep it across changes.
    CartLineRef line(int i) const { return cart.lines().at(i); }
};

} // namespace

class TestCart : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void totalsByTaxRule_data()
    {
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("total");
        // Two at 11.50 make a net 23.00, and 15 % of that is 3.45 on top.
        QTest::newRow("prices exclude tax") << false << "23.00"
                                            << "3.45"
                                            << "26.45";
        // Here the 23.00 already holds the tax: 23.00 / 1.15 = 20.00 net, which leaves 3.00.
        QTest::newRow("prices include tax") << true << "20.00"
                                            << "3.00"
                                            << "23.00";
    }
    void totalsByTaxRule()
    {
        QFETCH(bool, inclusive);
        Till t;
        t.cart.setTaxInclusive(inclusive);
        const Product soap = product("p1", R"("basePrice":11.5,"tax":{"rate":15})");
        t.cart.addProduct(soap);
        t.cart.addProduct(soap);
        // The second add of the same product raises the quantity and makes no new line.
        QCOMPARE(t.cart.lines().size(), 1);
        QCOMPARE(t.line(0)->quantity, 2.0);
        QCOMPARE(t.line(0)->taxRate, 15.0);
        QFETCH(QString, subtotal);
        QFETCH(QString, tax);
        QFETCH(QString, total);
        QCOMPARE(cents(t.cart.subtotal()), subtotal);
        QCOMPARE(cents(t.cart.taxTotal()), tax);
        QCOMPARE(cents(t.cart.total()), total);
        // An untaxed line adds its amount to the net in both rules.
        t.cart.addProduct(product("p2", R"("basePrice":2)"));
        // The earlier total is 23.00 or 26.45 depending on the rule, so only the 2.00 of the new
        // line may remain.
        QVERIFY(sameMoney(t.cart.total() - (inclusive ? 23.0 : 26.45), 2.0));
    }

    // A number beyond any amount reads as no number, so no line can make the
    // totals infinite.
    void totalsStayFinite_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("total");
        QTest::newRow("price 1e308") << R"("basePrice":1e308)"
                                     << "0.00";
        QTest::newRow("price 1e308 as text") << R"("basePrice":"1e308")"
                                             << "0.00";
        QTest::newRow("price NaN as text") << R"("basePrice":"NaN")"
                                           << "0.00";
        QTest::newRow("price infinity as text") << R"("basePrice":"Infinity")"
                                                << "0.00";
        // With a base price of 0, anything but 0.00 in the total would have come from the tier
        // price.
        QTest::newRow("tier price 1e308")
            << R"("basePrice":0,"priceListItems":[{"pricingCategoryId":"t","price":1e308,"minQty":1}])"
            << "0.00";
        // An unreadable rate means no tax, while the price still counts: 2 x 5 = 10.00.
        QTest::newRow("tax rate 1e308") << R"("basePrice":5,"tax":{"rate":1e308})"
                                        << "10.00";
        // This is still accepted as a price. Twice 1e15 lies below 2^53, about 9e15, so a double
        // holds the sum exactly and the text shows no rounding.
        QTest::newRow("largest price") << R"("basePrice":1e15)"
                                       << "2000000000000000.00";
    }
    void totalsStayFinite()
    {
        QFETCH(QString, members);
        QFETCH(QString, total);
        Till t;
        const Product p = product("p1", members);
        // Two units are needed: 1e308 alone fits in a double, whose limit is about 1.8e308, but
        // the sum of two would be infinite.
        t.cart.addProduct(p);
        t.cart.addProduct(p);
        QVERIFY(std::isfinite(t.cart.subtotal()));
        QVERIFY(std::isfinite(t.cart.taxTotal()));
        QCOMPARE(cents(t.cart.total()), total);
    }

    void emptyCartIsZero()
    {
        Till t;
        QCOMPARE(t.cart.subtotal(), 0.0);
        QCOMPARE(t.cart.taxTotal(), 0.0);
        QCOMPARE(t.cart.total(), 0.0);
        QCOMPARE(t.cart.offerSavings(), 0.0);
        QVERIFY(t.cart.lines().isEmpty());
    }

    void linesMergeByProductAndVariant()
    {
        Till t;
        // The second variant has neither colour nor price delta, which shows that its label leaves
        // out the missing part.
        const Product shirt = product("p1", R"("basePrice":10,"variants":[
            {"id":"v1","productId":"p1","size":"L","colour":"Red","sku":"S-L","priceDelta":2.5},
            {"id":"v2","productId":"p1","size":"M","sku":"S-M"}])");
        t.cart.addProduct(shirt, shirt.variants[0]);
        t.cart.addProduct(shirt, shirt.variants[0]);
        t.cart.addProduct(shirt, shirt.variants[1]);
        // Added without a variant, the shirt matches neither variant's line and gets a third one.
        t.cart.addProduct(shirt);
        QCOMPARE(t.cart.lines().size(), 3);
        QCOMPARE(t.line(0)->quantity, 2.0);
        QCOMPARE(t.line(0)->unitPrice, 12.5); // the variant's delta on the product's price
        QCOMPARE(t.line(0)->displayName(), QStringLiteral("Product p1 (L / Red)"));
        QCOMPARE(t.line(1)->displayName(), QStringLiteral("Product p1 (M)"));
        QCOMPARE(t.line(2)->displayName(), QStringLiteral("Product p1"));
        // Counts over all lines of the product whatever their variant: 2 + 1 + 1.
        QCOMPARE(t.cart.quantityOf(QStringLiteral("p1")), 4.0);
        QCOMPARE(t.cart.quantityOf(QStringLiteral("other")), 0.0);
    }

    void quantityRules_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("kept");
        // Units with serial numbers are whole, and a fraction goes up to the next one: 2.4 becomes
        // 3.
        QTest::newRow("serial rounds up") << true << 2.4 << 3.0;
        QTest::newRow("serial whole stays") << true << 3.0 << 3.0;
        QTest::newRow("serial below zero") << true << -0.5 << 0.0;
        QTest::newRow("serial not a number") << true << double(NAN) << 0.0;
        QTest::newRow("three decimals") << false << 2.4567 << 2.457;
        // A quantity keeps three decimals, and the half goes up to 1.001 where rounding to even
        // would give 1.000.
        QTest::newRow("half away from zero") << false << 1.0005 << 1.001;
        QTest::newRow("negative to zero") << false << -2.0 << 0.0;
        QTest::newRow("not a number") << false << double(NAN) << 0.0;
        QTest::newRow("serial at 1,000") << true << 1000.0 << 1000.0;
        // A quantity over the limit is refused, not cut down to it, so the line keeps the 1 it got
        // when it was added.
        QTest::newRow("serial above 1,000 keeps the line") << true << 1000.5 << 1.0;
        // 3e9 is more than a 32-bit int can hold, so the limit has to be tested before any
        // conversion to one; the result of such a conversion would be undefined.
        QTest::newRow("serial above a whole int keeps the line") << true << 3e9 << 1.0;
        QTest::newRow("at 1,000,000") << false << 1e6 << 1e6;
        // The excess is in the third decimal, which rounding keeps, so the value really is over
        // the limit.
        QTest::newRow("above 1,000,000 keeps the line") << false << 1000000.001 << 1.0;
    }
    void quantityRules()
    {
        QFETCH(bool, serial);
        QFETCH(double, typed);
        QFETCH(double, kept);
        Till t;
        t.cart.addProduct(product("p1", serial ? R"("basePrice":4,"trackSerial":true)" : R"("basePrice":4)"));
        t.cart.setQuantity(t.line(0), typed);
        QCOMPARE(t.cart.lines().size(), 1); // a line at 0 stays until swept
        QCOMPARE(t.line(0)->quantity, kept);
    }

    void emptyLinesAreSwept()
    {
        Till t;
        t.cart.addProduct(product("a", R"("basePrice":1)"));
        t.cart.addProduct(product("b", R"("basePrice":1)"));
        t.cart.setQuantity(t.line(0), 0);
        t.cart.setQuantity(t.line(1), 0);
        // Kept as a reference and not as an index, since the sweep moves this line from place 1 to
        // place 0.
        const CartLineRef selected = t.line(1);

        // Set up after the lines are prepared, so that it counts the notifications of the sweeps
        // alone.
        QSignalSpy spy(&t.cart, &CartProvider::changed);
        t.cart.dropEmptyLines(selected);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(t.cart.lines(), QList<CartLineRef>{selected}); // the kept line, even at 0
        t.cart.dropEmptyLines(selected);
        QCOMPARE(spy.count(), 1); // nothing removed, no notification

        // The next add sweeps it before adding.
        t.cart.addProduct(product("c", R"("basePrice":1)"));
        // The line spared earlier was spared for that call only; the add removes it as well, and
        // just the new product is left.
        QCOMPARE(t.cart.lines().size(), 1);
        QCOMPARE(t.line(0)->product.id, QStringLiteral("c"));
        t.cart.setQuantity(t.line(0), 0);
        t.cart.dropEmptyLines();
        QVERIFY(t.cart.isEmpty());
    }

    void discountsAndTypedPrices()
    {
        Till t;
        // The first tier names no smallest quantity and takes effect through a customer of that
        // category. The second one applies from 5 units, also without a customer.
        const Product p = product("p1", R"("basePrice":10,"priceListItems":[
            {"pricingCategoryId":"trade","price":8},{"pricingCategoryId":"any","price":9,"minQty":5}])");
        t.cart.addProduct(p);
        t.cart.setQuantity(t.line(0), 3);
        t.cart.setDiscount(t.line(0), 10);
        // 3 x 10.00 less 10 % is 27.00. Percentages outside 0 to 100 are then pulled back to the
        // nearer end, 140 to 100 and -3 to 0.
        QVERIFY(sameMoney(t.line(0)->amount(), 27.0));
        t.cart.setDiscount(t.line(0), 140);
        QCOMPARE(t.line(0)->discountPct, 100.0);
        t.cart.setDiscount(t.line(0), -3);
        QCOMPARE(t.line(0)->discountPct, 0.0);

        // The quantity tier applies from 5 units; the customer's tier beats it.
        t.cart.setQuantity(t.line(0), 5);
        QCOMPARE(t.line(0)->unitPrice, 9.0);
        t.cart.setCustomer(customer("c1", "Ama", R"("pricingCategoryId":"trade")"));
        // Five units still qualify for the price of 9, yet the customer's 8 is used.
        QCOMPARE(t.line(0)->unitPrice, 8.0);

        // A typed price is kept through customer and quantity changes and adds.
        t.cart.addProduct(product("p2", R"("basePrice":4)"));
        t.cart.setUnitPrice(t.line(1), -5);
        // A negative typed price becomes 0, so a line cannot pay money out.
        QCOMPARE(t.line(1)->unitPrice, 0.0);
        t.cart.setUnitPrice(t.line(1), 3.25);
        QVERIFY(t.line(1)->priceOverridden);
        t.cart.setCustomer(std::nullopt);
        t.cart.setQuantity(t.line(1), 2);
        t.cart.addProduct(product("p2", R"("basePrice":4)"));
        // The add joins the line with the typed price, 2 + 1 = 3, and does not open another at the
        // list price of 4.
        QCOMPARE(t.line(1)->quantity, 3.0);
        QCOMPARE(t.line(1)->unitPrice, 3.25);
        QCOMPARE(t.line(0)->unitPrice, 9.0); // back to the walk-in quantity tier
    }

    void staleLineIsLeftAlone()
    {
        Till t;
        t.cart.addProduct(product("p1", R"("basePrice":2)"));
        // The reference keeps the line alive after its removal, as a screen may still hold one.
        const CartLineRef gone = t.line(0);
        t.cart.removeLine(gone);
        QVERIFY(t.cart.isEmpty());
        QSignalSpy spy(&t.cart, &CartProvider::changed);
        t.cart.setQuantity(gone, 5);
        t.cart.setUnitPrice(gone, 1);
        t.cart.removeLine(gone);
        // Calls with a removed line must do nothing: no notification, and no change to the line's
        // quantity or price.
        QCOMPARE(spy.count(), 0);
        QCOMPARE(gone->quantity, 1.0);
        QVERIFY(!gone->priceOverridden);
    }

    void clearKeepsOffers()
    {
        Till t;
        t.cart.setOffers(offersFrom(R"([{"name":"Ten","kind":"PERCENT_OFF","scope":"ALL","value":10}])"));
        t.cart.addProduct(product("p1", R"("basePrice":2)"));
        t.cart.setCustomer(customer("c1", "Ama"));
        t.cart.clear();
        QVERIFY(t.cart.isEmpty());
        QVERIFY(!t.cart.customer());
        // Customer and lines belong to one sale, the offers do not. If they went too, the next
        // sale would be priced without them.
        QCOMPARE(t.cart.offers().size(), 1);
    }

    void typedPricesTakeNoOffer()
    {
        Till t;
        t.cart.setOffers(offersFrom(R"([{"name":"Ten","kind":"PERCENT_OFF","scope":"ALL","value":10},
                                    {"name":"Basket","kind":"BASKET","value":50}])"));
        t.cart.addProduct(product("a", R"("basePrice":10)"));
        t.cart.addProduct(product("b", R"("basePrice":20)"));
        // The typed price equals the list price on purpose: having been typed is what shuts offers
        // out, not being different.
        t.cart.setUnitPrice(t.line(1), 20);
        // a: 1.00 off by its line offer, then half of the remaining 9.00.
        QVERIFY(sameMoney(t.line(0)->offerDiscount, 1.0 + 4.5));
        QCOMPARE(t.line(0)->offerLabel, std::optional<QString>(QStringLiteral("Ten")));
        QCOMPARE(t.line(1)->offerDiscount, 0.0);
        QCOMPARE(t.line(1)->offerLabel, std::nullopt);
        QCOMPARE(t.cart.basketLabel(), std::optional<QString>(QStringLiteral("Basket")));
        QVERIFY(sameMoney(t.cart.offerSavings(), 5.5));
        // The basket's 50 % is taken from the 9.00 left on the first line alone, which pays 4.50,
        // and the typed 20.00 is added whole.
        QVERIFY(sameMoney(t.cart.total(), 4.5 + 20));
    }

    void basketShares_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QList<double>>("shares");
        // 10 % of 10.00 is 1.00. Each share of about 0.333 rounds to 0.33, and the last line takes
        // what is left, 0.34, so the shares add up to the discount exactly.
        QTest::newRow("remainder to the last")
            << QList<double>{3.33, 3.33, 3.34} << 10.0 << QList<double>{0.33, 0.33, 0.34};
        QTest::newRow("even split") << QList<double>{10, 20, 30} << 10.0 << QList<double>{1, 2, 3};
        // The basket of 100.01 gives 10.00 off. The first share, 0.001, rounds to 0.00 and the
        // last line bears it all.
        QTest::newRow("share rounding to nothing")
            << QList<double>{0.01, 100} << 10.0 << QList<double>{0, 10};
        QTest::newRow("no share below zero: the cents by largest remainder")
            << QList<double>{0.06, 0.06, 0.06, 0.06, 0.06} << 10.0 << QList<double>{0.01, 0.01, 0.01, 0, 0};
        // 10 % of 0.17 rounds to 0.02. The first four shares, about 0.005 each, round to 0.00,
        // which would put 0.02 on a last line worth 0.01. The two cents go to the largest
        // remainders instead, here the first two lines.
        QTest::newRow("no share above its line")
            << QList<double>{0.04, 0.04, 0.04, 0.04, 0.01} << 10.0 << QList<double>{0.01, 0.01, 0, 0, 0};
    }
    void basketShares()
    {
        QFETCH(QList<double>, prices);
        QFETCH(double, percent);
        QFETCH(QList<double>, shares);
        Till t;
        t.cart.setOffers(
            offersFrom(QStringLiteral(R"([{"name":"Basket","kind":"BASKET","value":%1}])").arg(percent)));
        // The running number serves as product id, so no two prices merge and line i belongs to
        // price i.
        for (int i = 0; i < prices.size(); ++i)
            t.cart.addProduct(
                product(QString::number(i), QStringLiteral(R"("basePrice":%1)").arg(prices[i])));
        for (int i = 0; i < prices.size(); ++i) {
            QVERIFY2(sameMoney(t.line(i)->offerDiscount, shares[i]),
                     qPrintable(cents(t.line(i)->offerDiscount)));
            // Every line shows the basket offer, even with a share of 0.00.
            QCOMPARE(t.line(i)->offerLabel, std::optional<QString>(QStringLiteral("Basket")));
        }
        // The recorded lines, as their discounts give them, add up to what is paid.
        double recorded = 0;
        // A sale line records its discount as a percentage, which must lead back to the same
        // cents. In the first row 0.33 off 3.33 is about 9.91 %, each line comes to 3.00, and the
        // 9.00 in all equals 10.00 less 1.00.
        for (const CartLineRef &l : t.cart.lines())
            recorded += roundCents(l->quantity * l->unitPrice * (1 - pos::effectiveDiscountPct(*l) / 100));
        QCOMPARE(cents(recorded), cents(t.cart.total()));
    }

    void lineOfferLabelBeatsBasket()
    {
        Till t;
        t.cart.setOffers(offersFrom(R"([{"name":"Basket","kind":"BASKET","value":10},
            {"name":"Soap deal","kind":"AMOUNT_OFF","scope":"PRODUCTS","productIds":["a"],"value":1}])"));
        t.cart.addProduct(product("a", R"("basePrice":11)"));
        t.cart.addProduct(product("b", R"("basePrice":10)"));
        QCOMPARE(t.line(0)->offerLabel, std::optional<QString>(QStringLiteral("Soap deal")));
        QCOMPARE(t.line(1)->offerLabel, std::optional<QString>(QStringLiteral("Basket")));
        // The product offer is taken first although the basket offer is listed before it: 11 - 1
        // leaves 20 in the basket, and 10 % of that is 2. The other order would take 2.10 off.
        QVERIFY(sameMoney(t.cart.offerSavings(), 1 + 2));
    }

    void offersFollowBranchAndClock()
    {
        Till t;
        t.cart.setBranchId(QStringLiteral("b1"));
        // The end is set from the cart's own clock, one minute after its noon, and not from the
        // time of the machine.
        const QString ends = t.clock.now().addSecs(60).toString(Qt::ISODate);
        t.cart.setOffers(offersFrom(QStringLiteral(R"([
            {"name":"Elsewhere","kind":"PERCENT_OFF","scope":"ALL","value":50,"branchIds":["b2"]},
            {"name":"Soon over","kind":"PERCENT_OFF","scope":"ALL","value":10,"endsAt":"%1"}])")
                                        .arg(ends)));
        t.cart.addProduct(product("a", R"("basePrice":10)"));
        // The 50 % offer would save more, but it is bound to another branch and must be passed
        // over.
        QCOMPARE(t.line(0)->offerLabel, std::optional<QString>(QStringLiteral("Soon over")));
        // Past the end the discount stays until the cart next changes.
        t.clock.advanceMs(120'000);
        // No timer watches the end of an offer: the clock now stands a minute past it, and the
        // line keeps its 1.00 until a change makes the cart work out the offers anew.
        QCOMPARE(t.line(0)->offerDiscount, 1.0);
        t.cart.setQuantity(t.line(0), 2);
        QCOMPARE(t.line(0)->offerDiscount, 0.0);
        QCOMPARE(t.line(0)->offerLabel, std::nullopt);
        // A till without a branch takes offers of every branch.
        t.cart.setBranchId(std::nullopt);
        // Counts as the change that reprices the lines. The offer bound to "b2" now applies: 50 %
        // of 2 x 10 is 10.00.
        t.cart.notifyListeners();
        QCOMPARE(t.line(0)->offerDiscount, 10.0);
    }
};

// Runs with a core application alone, so these tests need no display.
QTEST_GUILESS_MAIN(TestCart)
#include "tst_pos_cart.moc"
