// Carriage spread into landed costs, the exact-value rounding under it, the
// checks before a goods receipt is posted (in the order the user meets
// them) and the body it sends, keys in order and optional keys absent.
#include "services/purchasing/carriage.h"
#include "services/purchasing/goods_receipt.h"

#include "core/json_writer.h"

#include "zone_runs.h"

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <limits>

using namespace tandivo;
using namespace tandivo::purchasing;

// Checks the arithmetic and the rules of a goods receipt: cents rounding, the spread of carriage
// over lines, deposit and amount paid, margin, the refusal shown before posting and the JSON body
// sent. Most receipt tests start from ready(), a valid receipt worth 50, and change only what a
// row is about, so the expected amounts all go back to that 50. The carriage, rounding and margin
// tests call plain functions with numbers from their tables. The class is built with a time zone,
// which matters to the expiry date in the body.
Q_DECLARE_METATYPE(QList<tandivo::purchasing::CarriageLine>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// Uses the id as the name too, since the tests here tell products apart by id alone.
Product product(const char *id, bool trackExpiry = false)
{
    Product p;
    p.id = QString::fromLatin1(id);
    p.name = p.id;
    p.trackExpiry = trackExpiry;
    return p;
}

// Both the product and the cost may be missing: std::nullopt stands for not chosen or not entered,
// which the checks treat differently from a cost of 0.
ReceiptLine line(std::optional<Product> p, double qty, std::optional<double> cost)
{
    ReceiptLine l;
    l.product = std::move(p);
    l.qty = qty;
    l.unitCost = cost;
    return l;
}

// One line of 10 units at 5.0 makes goods of 50 in the business currency GHS. It passes
// receiptRefusal, so a refusal in a test comes from the change that test made. A new value here
// shifts the expected amounts in the tables below.
GoodsReceipt ready()
{
    GoodsReceipt r;
    r.businessCurrency = QStringLiteral("GHS");
    r.supplierId = QStringLiteral("sup-1");
    r.branchId = QStringLiteral("b1");
    r.lines = {line(product("p1"), 10, 5.0)};
    return r;
}

} // namespace

class TestGoodsReceipt : public QObject
{
    Q_OBJECT
public:
    explicit TestGoodsReceipt(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    // Rounding to cents goes by the value the double really holds, not by the decimal written in
    // the source.
    void roundsTheExactValue_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("expected");
        // The double nearest to 2.675 is slightly less, about 2.67499999999999982. Multiplying by
        // 100 first would give exactly 267.5 and then 2.68, so the expected 2.67 rules that
        // shortcut out.
        QTest::newRow("2.675 is held below the half") << 2.675 << 2.67;
        QTest::newRow("1.005 is held below the half") << 1.005 << 1.0;
        // 0.125 is exactly one eighth, so this is a real tie, and ties go away from zero: 0.13,
        // and -0.13 for the negative row.
        QTest::newRow("a true half goes up") << 0.125 << 0.13;
        QTest::newRow("a true half of a negative goes down") << -0.125 << -0.13;
        QTest::newRow("2.375 is a true half") << 2.375 << 2.38;
        QTest::newRow("one third") << 1.0 / 3 << 0.33;
        QTest::newRow("whole") << 7.0 << 7.0;
        // Near 1.5e21 neighbouring doubles are 262144 apart, so there are no cents left to round.
        QTest::newRow("from 1e21 unchanged") << 1.5e21 << 1.5e21;
    }
    void roundsTheExactValue()
    {
        QFETCH(double, x);
        QFETCH(double, expected);
        QCOMPARE(round2(x), expected);
    }

    // Kept out of the table because NaN does not equal itself, so std::isnan has to make the
    // check.
    void notANumberStays()
    {
        QVERIFY(std::isnan(round2(std::numeric_limits<double>::quiet_NaN())));
    }

    // A line lists quantity, unit cost and its fixed share, if it has one. What the fixed shares
    // leave of the total is pooled over the other lines by value, and landed is the cost of one
    // unit with its carriage.
    void allocatesCarriage_data()
    {
        QTest::addColumn<QList<CarriageLine>>("lines");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("effective");
        QTest::addColumn<QList<double>>("landed");
        const QList<CarriageLine> two{{10, 5.0, {}}, {5, 10.0, {}}};
        // Both lines are worth 50, so each takes 50 of the 100: 5 more on each of 10 units gives
        // 10, and 10 more on each of 5 units gives 20.
        QTest::newRow("by value") << two << 100.0 << 100.0 << QList<double>{10, 20};
        // The fixed 30 adds 3 to each of 10 units, giving 8. The remaining 70 all goes to the
        // second line, 14 on each of 5 units, giving 24.
        QTest::newRow("a fixed line stays out of the base")
            << QList<CarriageLine>{{10, 5.0, 30.0}, {5, 10.0, {}}} << 100.0 << 100.0 << QList<double>{8, 24};
        // The fixed shares are honoured in full: 20 becomes 30, the pool is 0 and the second line
        // keeps its cost of 10.
        QTest::newRow("a total below the fixed is raised, nothing pooled")
            << QList<CarriageLine>{{10, 5.0, 30.0}, {5, 10.0, {}}} << 20.0 << 30.0 << QList<double>{8, 10};
        // Rounding comes with the carriage; without any, 1.234 must not turn into 1.23.
        QTest::newRow("no carriage keeps costs unrounded")
            << QList<CarriageLine>{{3, 1.234, {}}, {1, 0.005, {}}} << 0.0 << 0.0 << QList<double>{1.234, 0.005};
        // The fixed 12 on a quantity of 0 is ignored, so the whole 12 is pooled onto the last
        // line: 5 + 12 / 2 = 11. A missing cost lands as 0.
        QTest::newRow("quantity 0 or below keeps its cost, its fixed takes no part")
            << QList<CarriageLine>{{0, 4.0, 12.0}, {-2, {}, {}}, {2, 5.0, {}}} << 12.0 << 12.0
            << QList<double>{4, 0, 11};
        // The base is 10 + 5 = 15. The second line takes 6.67 for 2 units and the third 3.33 for
        // one, so both land at 8.33. Counting the -10 would cut the base to 5.
        QTest::newRow("a negative line does not shrink the others' base")
            << QList<CarriageLine>{{-2, 5.0, {}}, {2, 5.0, {}}, {1, 5.0, {}}} << 10.0 << 10.0
            << QList<double>{5, 8.33, 8.33};
        // A line without a cost is worth 0, so the pool of 10 falls on the other line alone: 5 +
        // 10 / 2 = 10.
        QTest::newRow("no cost and no fixed: no share")
            << QList<CarriageLine>{{4, {}, {}}, {2, 5.0, {}}} << 10.0 << 10.0 << QList<double>{0, 10};
        // Each unit gets 3.33, so the three landed costs add up to 12.99 and not 13; the missing
        // cent is accepted.
        QTest::newRow("thirds are not evened out")
            << QList<CarriageLine>{{1, 1.0, {}}, {1, 1.0, {}}, {1, 1.0, {}}} << 10.0 << 10.0
            << QList<double>{4.33, 4.33, 4.33};
        // The line also stays out of the pool: it keeps its 3, and the full 6 goes to the second
        // line, 5 + 6 / 2 = 8 being expected only if the quantity were 2 and the pool 6.
        QTest::newRow("a negative fixed is no share")
            << QList<CarriageLine>{{2, 3.0, -4.0}, {2, 5.0, {}}} << 6.0 << 6.0 << QList<double>{3, 10};
        // NaN is replaced by the sum of the fixed shares, 2, which adds 1 to each of the 2 units.
        QTest::newRow("not a number counts as below the fixed")
            << QList<CarriageLine>{{2, 3.0, 2.0}} << std::numeric_limits<double>::quiet_NaN() << 2.0
            << QList<double>{4};
        // A foreign receipt: costs and carriage both in its currency, never mixed.
        QTest::newRow("foreign receipt in its own currency")
            << QList<CarriageLine>{{4, 2.5, {}}, {1, 10.0, 1.0}} << 3.0 << 3.0 << QList<double>{3.0, 11.0};
    }
    // Checks the total actually spread as well as the landed costs, since the two differ when the
    // fixed shares exceed the total entered.
    void allocatesCarriage()
    {
        QFETCH(QList<CarriageLine>, lines);
        QFETCH(double, total);
        QFETCH(double, effective);
        QFETCH(QList<double>, landed);
        const CarriageResult r = allocateCarriage(lines, total);
        QCOMPARE(r.effectiveTotal, effective);
        QCOMPARE(r.landed, landed);
    }

    // A delivery against an order owes its goods less what of the order's
    // deposit is still unused, never below nothing.
    void aDeliveryTakesWhatIsLeftOfTheDeposit_data()
    {
        // The goods are worth 50. A deposit of 80 is used for 50 only and owing stops at 0, so the
        // other 30 does not show up as a negative debt.
        QTest::addColumn<double>("deposit");
        QTest::addColumn<double>("applied");
        QTest::addColumn<double>("owing");
        QTest::newRow("no deposit") << 0.0 << 0.0 << 50.0;
        QTest::newRow("part of the goods") << 20.0 << 20.0 << 30.0;
        QTest::newRow("more than the goods") << 80.0 << 50.0 << 0.0;
    }
    void aDeliveryTakesWhatIsLeftOfTheDeposit()
    {
        QFETCH(double, deposit);
        QFETCH(double, applied);
        QFETCH(double, owing);
        GoodsReceipt r = ready();
        r.deposit = deposit;
        QCOMPARE(r.depositApplied(), applied);
        QCOMPARE(r.owing(), owing);
    }

    // The number picks a case in the switch of the test below, and an empty message means that the
    // receipt may be posted. A new row needs a new case there, or it would test the unchanged
    // receipt.
    void refusesInOrder_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing chosen: the supplier first")
            << 0 << QStringLiteral("Select a supplier. Use a cash purchase if paying now.");
        QTest::newRow("no branch") << 1 << QStringLiteral("Select a branch to receive into.");
        QTest::newRow("only a product of quantity 0") << 2 << QStringLiteral("Enter a quantity above 0");
        // Compare with fault 11: a priced line of quantity 2 without a product asks for the
        // product, while one of quantity 0 asks for the quantity.
        QTest::newRow("a priced line without a product")
            << 3 << QStringLiteral("Choose a product for every priced line, or remove it.");
        QTest::newRow("a priced line of quantity below 0") << 4 << QStringLiteral("Enter a quantity above 0");
        QTest::newRow("a chosen product of quantity below 0, no price") << 10 << QStringLiteral("Enter a quantity above 0");
        QTest::newRow("a priced line of quantity 0 without a product") << 11 << QStringLiteral("Enter a quantity above 0");
        QTest::newRow("negative unit cost") << 5 << QStringLiteral("A unit cost cannot be below 0.");
        QTest::newRow("negative selling price") << 6 << QStringLiteral("A selling price cannot be below 0.");
        QTest::newRow("foreign at rate 0") << 7 << QStringLiteral("Enter the rate for USD.");
        QTest::newRow("foreign at a negative rate") << 8 << QStringLiteral("Enter the rate for USD.");
        QTest::newRow("an empty line is left out") << 9 << QString();
    }
    // Breaks a valid receipt in one way for each row, apart from the first two, which break
    // several things to show which message comes first.
    void refusesInOrder()
    {
        QFETCH(int, fault);
        QFETCH(QString, message);
        GoodsReceipt r = ready();
        switch (fault) {
        case 0:
            // Supplier, branch and product are all missing, and only the supplier may be named.
            r.supplierId.reset();
            r.branchId.reset();
            r.lines = {ReceiptLine{}};
            break;
        case 1:
            r.branchId.reset();
            r.lines = {ReceiptLine{}};
            break;
        case 2:
            r.lines = {line(product("p1"), 0, 5.0)};
            break;
        case 3:
            // Added behind the valid first line, so one good line must not hide a bad one.
            r.lines.append(line(std::nullopt, 2, 4.0));
            break;
        case 4:
            r.lines.append(line(product("p2"), -1, 4.0));
            break;
        case 5:
            r.lines.append(line(product("p2"), 1, -4.0));
            break;
        case 6:
            r.lines[0].sellPrice = -1;
            break;
        case 7:
            // The business currency is GHS, so USD makes the receipt foreign and its rate must be
            // above 0.
            r.currency = QStringLiteral("USD");
            r.fxRate = 0;
            break;
        case 8:
            r.currency = QStringLiteral("USD");
            r.fxRate = -2;
            break;
        case 9:
            r.lines.append(ReceiptLine{});
            break;
        case 10:
            r.lines.append(line(product("p2"), -2, std::nullopt));
            break;
        case 11:
            r.lines.append(line(std::nullopt, 0, 4.0));
            break;
        }
        // No refusal becomes an empty string, which is what the last row expects.
        QCOMPARE(receiptRefusal(r).value_or(QString()), message);
    }

    // The texts fix key order and number form. The expiry is left open in them because it depends
    // on the zone of the run.
    void bodyKeysInOrder_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("json");
        QTest::newRow("plain, optional keys absent")
            << 0
            << QStringLiteral(R"({"branchId":"b1","supplierId":"sup-1","amountPaid":0.0,)"
                              R"("lines":[{"productId":"p1","quantity":10.0,"unitCost":5.0}]})");
        // The goods alone make up the 50.0 paid; the carriage of 12.5 is not added to it.
        QTest::newRow("paid in full, carriage, foreign, reference, every line key")
            << 1
            << QStringLiteral(R"({"branchId":"b1","supplierId":"sup-1","amountPaid":50.0,"shippingCost":12.5,)"
                              R"("currency":"USD","fxRate":15.5,"reference":"GRN 7",)"
                              R"("lines":[{"productId":"p1","quantity":10.0,"unitCost":5.0,"sellPrice":9.0,)"
                              R"("priceLevels":[{"pricingCategoryId":"t1","price":8.0}],"batchNo":"B-1",)"
                              R"("expiry":"EXPIRY","shippingCost":0.0}]})");
        // Both the selling price and the tier price are dropped when prices are not to be updated,
        // and the typed 80 is cut to the 50 of the goods.
        QTest::newRow("prices not updated, blank batch, credit held to the total")
            << 2
            << QStringLiteral(R"({"branchId":"b1","supplierId":"sup-1","amountPaid":50.0,)"
                              R"("lines":[{"productId":"p1","quantity":10.0,"unitCost":5.0}]})");
    }
    // Variant 0 sends the receipt nearly as ready() made it, 1 fills in the optional fields and 2
    // fills in values that must not be sent.
    void bodyKeysInOrder()
    {
        QFETCH(int, variant);
        QFETCH(QString, json);
        GoodsReceipt r = ready();
        r.lines.append(line(std::nullopt, 1, {})); // no product, no value: left out quietly
        if (variant == 1) {
            r.paidInFull = true;
            r.carriage = 12.5;
            r.currency = QStringLiteral("USD");
            r.fxRate = 15.5;
            // The blanks around it are trimmed, as they are for the batch number below.
            r.reference = QStringLiteral("  GRN 7 ");
            r.lines[0].sellPrice = 9;
            r.lines[0].tierPrices = {{QStringLiteral("t1"), 8}};
            r.lines[0].batchNo = QStringLiteral(" B-1 ");
            // Midnight on 5 March in Berlin, an hour ahead of UTC at that time of year, is 23:00
            // UTC on 4 March.
            r.lines[0].expiry = QDate(2027, 3, 5);
            // An entered 0 is sent as 0.0; only a share that was never set leaves the key out.
            r.lines[0].shippingCost = 0;
        } else if (variant == 2) {
            r.updatePrices = false;
            r.lines[0].sellPrice = 9;
            r.lines[0].tierPrices = {{QStringLiteral("t1"), 8}};
            r.lines[0].batchNo = QStringLiteral("   ");
            r.amountPaidInput = 80;
        }
        // Local midnight of the day, as UTC with milliseconds: east of UTC it is the day before.
        const QString expiry = m_zone == u"Europe/Berlin" ? QStringLiteral("2027-03-04T23:00:00.000Z")
                                                          : QStringLiteral("2027-03-05T00:00:00.000Z");
        QCOMPARE(json::toJsonText(receiptBody(r)), QString(json).replace(QStringLiteral("EXPIRY"), expiry));
    }

    // The total is the 50 of ready() plus extraCost, and paid must stay between 0 and that total.
    void amountsOfTheForm_data()
    {
        QTest::addColumn<bool>("paidInFull");
        QTest::addColumn<double>("typed");
        QTest::addColumn<double>("extraCost"); // a second line of one unit
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("owing");
        QTest::newRow("paid in full") << true << 0.0 << 0.0 << 50.0 << false;
        QTest::newRow("on credit") << false << 20.0 << 0.0 << 20.0 << true;
        QTest::newRow("typed above the total") << false << 90.0 << 0.0 << 50.0 << false;
        QTest::newRow("negative typed counts 0") << false << -5.0 << 0.0 << 0.0 << true;
        // What is typed is not rounded, so 49.999 remains as paid, yet the 0.001 left over is too
        // small to count as a debt.
        QTest::newRow("owing of 0.001 is paid") << false << 49.999 << 0.0 << 49.999 << false;
        // The extra line of -80 brings the total to -30. The typed 10 then counts as 0, and
        // nothing is owing.
        QTest::newRow("a negative total pays 0") << false << 10.0 << -80.0 << 0.0 << false;
    }
    void amountsOfTheForm()
    {
        QFETCH(bool, paidInFull);
        QFETCH(double, typed);
        QFETCH(double, extraCost);
        QFETCH(double, paid);
        QFETCH(bool, owing);
        GoodsReceipt r = ready();
        // An extraCost of 0 means no second line at all, not a line costing 0.
        if (extraCost != 0)
            r.lines.append(line(product("p2"), 1, extraCost));
        r.paidInFull = paidInFull;
        r.amountPaidInput = typed;
        QCOMPARE(r.amountPaid(), paid);
        // isOwing decides whether the remainder is big enough to matter; a plain comparison with 0
        // would call the 0.001 row a debt.
        QCOMPARE(isOwing(r.owing()), owing);
    }

    // Margin is a percentage over the landed cost, 12.5 against 10 giving 25. The rate turns the
    // landed cost into the business currency, in which the selling price already is.
    void marginOverTheLandedCost_data()
    {
        QTest::addColumn<std::optional<double>>("sell");
        QTest::addColumn<double>("landed");
        QTest::addColumn<double>("rate");
        QTest::addColumn<std::optional<double>>("margin");
        QTest::newRow("business currency") << std::optional<double>(12.5) << 10.0 << 1.0 << std::optional<double>(25);
        QTest::newRow("below the landed cost") << std::optional<double>(9) << 10.0 << 1.0 << std::optional<double>(-10);
        // A sell price in GHS against a cost of 1 USD at 15: 20 / 15 - 1.
        QTest::newRow("foreign cost converted first")
            << std::optional<double>(20) << 1.0 << 15.0 << std::optional<double>(33);
        // A landed cost of 0 gives no margin instead of a division by zero.
        QTest::newRow("no landed cost") << std::optional<double>(20) << 0.0 << 1.0 << std::optional<double>();
        QTest::newRow("no price") << std::optional<double>() << 5.0 << 1.0 << std::optional<double>();
    }
    // The result is optional, so having no margin is kept apart from a margin of 0.
    void marginOverTheLandedCost()
    {
        QFETCH(std::optional<double>, sell);
        QFETCH(double, landed);
        QFETCH(double, rate);
        QFETCH(std::optional<double>, margin);
        QCOMPARE(marginPercent(sell, landed, rate), margin);
    }

private:
    // Holds the zone name as passed to the constructor; bodyKeysInOrder compares it with
    // Europe/Berlin to choose the expected expiry.
    QString m_zone;
};

// QTEST_MAIN needs a default constructor, and this class takes a zone, so main is written out and
// runInEachZone supplies the argument.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return test::runInEachZone<TestGoodsReceipt>(argc, argv);
}

#include "tst_goods_receipt.moc"
