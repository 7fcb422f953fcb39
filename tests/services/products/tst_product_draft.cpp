// The product body a save sends (keys, order, present, absent and null) for
// a shop product, a restaurant meal and ingredient and a rental item; the
// number fields that block a save; tier prices and bundles read back from a
// stored product; the reference load's order, its standard tiers made once
// and its failures.
#include "standin_server.h"
#include "task_wait.h"

#include "core/json.h"
#include "core/json_writer.h"
#include "data/remote/api_client.h"
#include "services/products/product_draft.h"
#include "services/products/product_reference.h"
#include "services/products/product_variants.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

// Checks how a ProductDraft, whose numbers are held as typed text, turns into the JSON body of a
// save and how a stored product turns back into a draft. Most tests build a draft with forNew or
// of, edit fields, then compare toJson or problems with literal text, so key order and number form
// count as much as values. A draft of a stored product also needs applyStoredPrices with the same
// product before its tier prices are compared. The last tests load the reference data from a local
// server and look at which requests were made. The tier ids below are shared by the body tests.
const StandardTiers kTiers{QStringLiteral("t-r"), QStringLiteral("t-w"), QStringLiteral("t-t"),
                           QStringLiteral("t-b")};

// Collects the keys in iteration order. A boost::json::object iterates in insertion order, so
// comparing this list checks the order in which toJson wrote the keys and not just which keys
// exist.
QStringList keysOf(const boost::json::object &o)
{
    QStringList keys;
    // The key is a string view, so its length is passed along instead of relying on a terminating
    // zero.
    for (const auto &kv : o)
        keys << QString::fromUtf8(kv.key().data(), qsizetype(kv.key().size()));
    return keys;
}

// Comparing serialised text makes null, 10.0 and an empty array tell apart at sight, and a failed
// comparison prints readable JSON.
QString textOf(const boost::json::value &v)
{
    return QString::fromStdString(json::writeJson(v));
}

// Gives a shop draft that has no problems, so a test that changes one field sees the effect of
// that field alone. The first code ends up as the sku and the second as a barcode; the blanks
// around the name are there to be trimmed.
ProductDraft filled()
{
    ProductDraft d = ProductDraft::forNew(false, false);
    d.codes = {QStringLiteral("TEE01"), QStringLiteral("6001234")};
    d.name = QStringLiteral(" Tee shirt ");
    d.retail = QStringLiteral("10");
    d.cost = QStringLiteral("8");
    return d;
}

} // namespace

// QFETCH and addColumn need the column types known to the meta-type system, and the macro has to
// stand outside any namespace. Declaring BundleRow is enough for QList<BundleRow> to serve as a
// column too.
Q_DECLARE_METATYPE(tandivo::BusinessKind)
Q_DECLARE_METATYPE(tandivo::BundleRow)

class TestProductDraft : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected list is put together as head, then the keys of the business kind, then tail, so
    // a row also fixes where the extra keys stand. Description, unit, category, shelf life and
    // variants are missing from all four lists because the draft leaves them blank.
    void bodyKeysFollowTheBusiness_data()
    {
        QTest::addColumn<BusinessKind>("kind");
        QTest::addColumn<bool>("ingredient");
        QTest::addColumn<bool>("canRent");
        QTest::addColumn<QStringList>("keys");
        // These keys go out for all the kinds below, canRent included, even when the product is
        // not for rent.
        const QStringList head{"sku", "name", "basePrice", "costPrice", "itemType", "printOnInvoice",
                               "trackExpiry", "trackSerial", "warrantyMonths", "canRent"};
        const QStringList tail{"isPackage", "minLevel", "reorderQty", "taxId", "sellOnline", "weightKg",
                               "lengthCm", "widthCm", "heightCm", "priceListItems", "bundlePrices", "barcodes",
                               "packageComponents"};
        // A shop gets neither the kitchen keys nor the rental keys, although the test sets a
        // station on the draft.
        QTest::newRow("shop product") << BusinessKind::shop << false << false << head + tail;
        QTest::newRow("restaurant meal") << BusinessKind::restaurant << false << false
                                         << head + QStringList{"prepStationId", "isIngredient"} + tail;
        QTest::newRow("restaurant ingredient") << BusinessKind::restaurant << true << false
                                               << head + QStringList{"prepStationId", "isIngredient"} + tail;
        // The rental keys are expected even though the test fills in neither a daily price nor a
        // number of units.
        QTest::newRow("rental item") << BusinessKind::rental << false << true
                                     << head + QStringList{"rentalPricePerDay", "rentalUnits"} + tail;
    }

    // Only a code, a name and a station are filled in, so whatever else appears in the body comes
    // from the defaults of forNew.
    void bodyKeysFollowTheBusiness()
    {
        QFETCH(BusinessKind, kind);
        QFETCH(bool, ingredient);
        QFETCH(bool, canRent);
        QFETCH(QStringList, keys);
        ProductDraft d = ProductDraft::forNew(ingredient, canRent);
        d.codes = {QStringLiteral("A1")};
        d.name = QStringLiteral("A");
        // Set for all rows on purpose: the shop and rental rows then prove that the key is
        // dropped, and the ingredient row that the value is replaced by null.
        d.prepStationId = QStringLiteral("kitchen");
        const boost::json::object body = d.toJson(kind, kTiers);
        QCOMPARE(keysOf(body), keys);
        // Blank shipping fields and an unset tax are null; blank texts are left out.
        QCOMPARE(textOf(body.at("weightKg")), QStringLiteral("null"));
        QCOMPARE(textOf(body.at("taxId")), QStringLiteral("null"));
        // An ingredient is not sent to a station, so its body carries null in place of "kitchen",
        // while a meal keeps the id.
        if (kind == BusinessKind::restaurant)
            QCOMPARE(textOf(body.at("prepStationId")), ingredient ? QStringLiteral("null") : QStringLiteral("\"kitchen\""));
    }

    // Compares the whole body at once, so a key that moves, appears or vanishes fails here. When
    // toJson gains a key, this text and the lists in bodyKeysFollowTheBusiness_data change
    // together.
    void filledBodyCarriesEveryValue()
    {
        ProductDraft d = filled();
        d.description = QStringLiteral("  Cotton  ");
        d.unit = QStringLiteral("pcs");
        d.categoryId = QStringLiteral("c1");
        // The number fields hold text and toJson converts them: "30" goes out as the integer 30,
        // whereas a weight of "0.25" goes out as a decimal.
        d.shelfLife = QStringLiteral("30");
        d.weight = QStringLiteral("0.25");
        d.trackSerial = true;
        d.warranty = QStringLiteral("12");
        d.wholesalePrice = QStringLiteral("9");
        // A starting quantity of 0 is not sent as such: the expected entry for t-w has minQty 1.0.
        d.wholesaleQty = QStringLiteral("0");
        // The second box has quantity 0 and is left out, so only 50 for 500 remains in
        // bundlePrices.
        d.bundles = {{QStringLiteral("50"), QStringLiteral("500")}, {QStringLiteral("0"), QStringLiteral("10")}};
        // With no sku given, one is built from the product's sku, the size and the colour, blanks
        // removed and letters in capitals: TEE01, "X L" and "Navy Blue" give TEE01-XL-NAVYBLUE.
        // The size and colour themselves keep their blanks.
        d.variants = {{QStringLiteral("X L"), QStringLiteral("Navy Blue"), QString(), QStringLiteral("-2")}};
        // The second row names no product, so it does not reach packageComponents.
        d.components = {{QStringLiteral("p9"), QStringLiteral("2")}, {std::nullopt, QStringLiteral("1")}};
        // The trade price is blank, so t-t has no entry, but t-b is expected at price 0.0 although
        // a box price is sent as well. The retail entry repeats basePrice.
        QCOMPARE(textOf(d.toJson(BusinessKind::shop, kTiers)),
                 QStringLiteral(
                     R"({"sku":"TEE01","name":"Tee shirt","basePrice":10.0,"costPrice":8.0,"itemType":"STOCK",)"
                     R"("printOnInvoice":true,"trackExpiry":false,"trackSerial":true,"warrantyMonths":12,)"
                     R"("canRent":false,"isPackage":false,"minLevel":0.0,"reorderQty":0.0,"description":"Cotton",)"
                     R"("unit":"pcs","categoryId":"c1","taxId":null,"shelfLifeDays":30,"sellOnline":true,)"
                     R"("weightKg":0.25,"lengthCm":null,"widthCm":null,"heightCm":null,)"
                     R"("variants":[{"sku":"TEE01-XL-NAVYBLUE","size":"X L","colour":"Navy Blue","priceDelta":-2.0}],)"
                     R"("priceListItems":[{"pricingCategoryId":"t-r","price":10.0,"minQty":1.0},)"
                     R"({"pricingCategoryId":"t-w","price":9.0,"minQty":1.0},)"
                     R"({"pricingCategoryId":"t-b","price":0.0,"minQty":1.0}],)"
                     R"("bundlePrices":[{"minQty":50.0,"price":500.0}],"barcodes":["6001234"],)"
                     R"("packageComponents":[{"componentProductId":"p9","quantity":2.0}]})"));
    }

    // The field column uses the names that problems() reports, with list fields written as list,
    // row index and member, such as "bundles.0.price". The problem column holds the exact message.
    void numberFieldsThatBlockTheSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("problem"); // empty: none
        const QString unreadable = QStringLiteral("Enter a number, e.g. 12.50");
        const QString negative = QStringLiteral("Cannot be negative");
        const QString whole = QStringLiteral("Enter a whole number");
        // The comma is refused outright; reading "12,5" as 12.5 or 125 would save a price nobody
        // meant.
        QTest::newRow("comma decimal retail") << "retail" << "12,5" << unreadable;
        QTest::newRow("negative retail") << "retail" << "-1" << negative;
        QTest::newRow("negative cost") << "cost" << "-0.5" << negative;
        QTest::newRow("negative minimum level") << "minLevel" << "-3" << negative;
        QTest::newRow("negative reorder quantity") << "reorder" << "-1" << negative;
        QTest::newRow("letters in reorder quantity") << "reorder" << "ten" << unreadable;
        // Blank counts as not filled in, even when it consists of spaces, and does not block the
        // save.
        QTest::newRow("blank cost") << "cost" << "  " << "";
        QTest::newRow("zero retail") << "retail" << "0" << "";
        // Shelf life has its own rule: 2.5 is a readable number but is refused for not being
        // whole.
        QTest::newRow("fractional shelf life") << "shelfLife" << "2.5" << whole;
        // A delta is added to the product's price, so a value below 0 is legitimate here, unlike
        // in the retail and cost rows.
        QTest::newRow("negative variant delta is a discount") << "variants.0.priceDelta" << "-2" << "";
        QTest::newRow("unreadable variant delta") << "variants.0.priceDelta" << "2x" << unreadable;
        QTest::newRow("unreadable wholesale price") << "wholesalePrice" << "9,50" << unreadable;
        QTest::newRow("unreadable trade price") << "tradePrice" << "eight" << unreadable;
        // The text has two capital letters O after the 4, which look like zeros but make it
        // unreadable as a number.
        QTest::newRow("unreadable box price") << "bundles.0.price" << "4OO" << unreadable;
        QTest::newRow("unreadable component quantity") << "components.0.qty" << "2 tins" << unreadable;
        QTest::newRow("negative box price is left out, not refused") << "bundles.0.price" << "-5" << "";
        // A component of 0 or less is left out of the save, not refused.
        QTest::newRow("negative component quantity") << "components.0.qty" << "-1" << "";
    }

    // Puts one text into one field of an otherwise valid draft and expects either that single
    // problem or none.
    void numberFieldsThatBlockTheSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, problem);
        ProductDraft d = filled();
        // Gives the draft a first variant with a blank delta, which is no problem by itself, so
        // that index 0 exists when the delta is set below.
        d.variants = {{QStringLiteral("S"), std::nullopt, QString(), QString()}};
        // Maps the reported name to the member. A new field name in the table needs its own branch
        // here; without one the draft stays as filled() made it, and a row expecting no problem
        // would pass without testing the text.
        if (field == QStringLiteral("variants.0.priceDelta"))
            d.variants[0].priceDelta = text;
        else if (field == QStringLiteral("retail"))
            d.retail = text;
        else if (field == QStringLiteral("cost"))
            d.cost = text;
        else if (field == QStringLiteral("minLevel"))
            d.minLevel = text;
        else if (field == QStringLiteral("reorder"))
            d.reorder = text;
        else if (field == QStringLiteral("shelfLife"))
            d.shelfLife = text;
        else if (field == QStringLiteral("wholesalePrice"))
            d.wholesalePrice = text;
        else if (field == QStringLiteral("tradePrice"))
            d.tradePrice = text;
        else if (field == QStringLiteral("bundles.0.price"))
            d.bundles = {{QStringLiteral("12"), text}};
        else if (field == QStringLiteral("components.0.qty"))
            d.components = {{QStringLiteral("p9"), text}};
        // The whole list is compared, so a second, unexpected problem fails the test just as a
        // missing one does.
        const QList<FieldProblem> expected =
            problem.isEmpty() ? QList<FieldProblem>{} : QList<FieldProblem>{{field, problem}};
        QCOMPARE(d.problems(), expected);
    }

    void storedProductOpensAsItWasSaved_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("retail");
        QTest::addColumn<QString>("wholesale");
        QTest::addColumn<QList<BundleRow>>("bundles");
        // The tier holds a price per unit and a box holds the price of the whole box: 9.5 for each
        // of 12 units becomes a box of 12 at 114.00.
        QTest::newRow("bundle tier becomes a box")
            << R"({"id":"p","sku":"A","name":"A","basePrice":10,"priceListItems":[{"pricingCategoryId":"t-b","price":9.5,"minQty":12}]})"
            << "10.0" << "" << QList<BundleRow>{{QStringLiteral("12"), QStringLiteral("114.00")}};
        // With a base price of 0 the retail field takes 15 from t-r, shown with two decimals,
        // while a real base price shows as "10.0". The wholesale price and quantity arrive as JSON
        // strings and must still be read as numbers.
        QTest::newRow("retail tier stands in for a zero base price")
            << R"({"id":"p","sku":"A","name":"A","basePrice":0,"priceListItems":[{"pricingCategoryId":"t-r","price":15},{"pricingCategoryId":"t-w","price":"12","minQty":"2.5"}]})"
            << "15.00" << "12.00@2.5" << QList<BundleRow>{};
        // The box of 6 at 15.00 is kept and the tier is not turned into a second box, which would
        // have been 12 units at 24.00.
        QTest::newRow("bundle prices win over the bundle tier")
            << R"({"id":"p","sku":"A","name":"A","basePrice":3,"bundlePrices":[{"minQty":6,"price":15}],"priceListItems":[{"pricingCategoryId":"t-b","price":2,"minQty":12}]})"
            << "3.0" << "" << QList<BundleRow>{{QStringLiteral("6"), QStringLiteral("15.00")}};
    }

    // Opens a stored product the way the editor needs it and then saves it unedited, to see that
    // the number of boxes survives the round trip.
    void storedProductOpensAsItWasSaved()
    {
        QFETCH(QString, json);
        QFETCH(QString, retail);
        QFETCH(QString, wholesale);
        QFETCH(QList<BundleRow>, bundles);
        // The local variable json does not get in the way of the namespace, because a name before
        // :: is looked up among namespaces and types only.
        const Product p = Product::fromJson(json::asObject(json::parse(json)));
        ProductDraft d = ProductDraft::of(p);
        // Runs after of(), because it may replace the retail text that of() took from the base
        // price, as in the row whose base price is 0.
        d.applyStoredPrices(p, kTiers);
        QCOMPARE(d.retail, retail);
        // The quantity is looked at only when there is a price, so whatever quantity stands beside
        // a blank price does not matter here.
        QCOMPARE(d.wholesalePrice.isEmpty() ? QString() : d.wholesalePrice + QLatin1Char('@') + d.wholesaleQty,
                 wholesale);
        QCOMPARE(d.bundles, bundles);
        // Saved again without a change, a bundle travels only as a box price.
        const boost::json::object body = d.toJson(BusinessKind::shop, kTiers);
        QCOMPARE(body.at("bundlePrices").as_array().size(), size_t(bundles.size()));
    }

    // Stored variants must go back with their ids; a row without an id reads as a new variant.
    void variantsKeepTheirIdentity_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("variants"); // the body's "variants"; empty: key absent
        // The first variant is stored without a priceDelta and goes back with 0.0. The missing
        // colour stays absent, and productId is not sent.
        QTest::newRow("unchanged")
            << "none"
            << R"([{"id":"v1","sku":"TEE01-S","size":"S","priceDelta":0.0},{"id":"v2","sku":"TEE01-M","size":"M","priceDelta":1.5}])";
        QTest::newRow("one removed") << "remove first"
                                     << R"([{"id":"v2","sku":"TEE01-M","size":"M","priceDelta":1.5}])";
        // An empty array says that the product now has no variants. Leaving the key out would not
        // say so, which is why the two cases are kept apart.
        QTest::newRow("all removed") << "remove all" << "[]";
        // The new L has no id and comes first, and the expected order is L, M, S instead of the
        // stored S, M. The old rows keep their ids and deltas through the reordering.
        QTest::newRow("one generated beside them")
            << "add L"
            << R"([{"sku":"TEE01-L","size":"L","priceDelta":0.0},{"id":"v2","sku":"TEE01-M","size":"M","priceDelta":1.5},)"
               R"({"id":"v1","sku":"TEE01-S","size":"S","priceDelta":0.0}])";
    }

    // Starts from a product with two stored variants, changes the draft's list and compares only
    // that part of the body.
    void variantsKeepTheirIdentity()
    {
        QFETCH(QString, change);
        QFETCH(QString, variants);
        const Product p = Product::fromJson(json::asObject(json::parse(QStringLiteral(
            R"({"id":"p2","sku":"TEE01","name":"Tee","basePrice":10,"variants":[)"
            R"({"id":"v1","productId":"p2","size":"S","sku":"TEE01-S"},)"
            R"({"id":"v2","productId":"p2","size":"M","sku":"TEE01-M","priceDelta":1.5}]})"))));
        ProductDraft d = ProductDraft::of(p);
        // generateVariants works on the list in place and builds the new sku from d.sku(), hence
        // TEE01-L. An unchanged row takes no branch at all.
        if (change == QStringLiteral("remove first"))
            d.variants.removeFirst();
        else if (change == QStringLiteral("remove all"))
            d.variants.clear();
        else if (change == QStringLiteral("add L"))
            generateVariants(d.variants, {QStringLiteral("L")}, {}, d.sku());
        const boost::json::object body = d.toJson(BusinessKind::shop, kTiers);
        // A missing key is turned into an empty string, which differs from the text "[]" of an
        // empty array.
        QCOMPARE(body.contains("variants") ? textOf(body.at("variants")) : QString(), variants);
    }

    // The rows vary only the wholesale tier. Retail at 10 comes from filled() and the bundle entry
    // at 0 is sent regardless, so these two texts frame each expected list.
    void tierStartingQuantities_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("levels"); // empty: the save is blocked
        const QString retail = QStringLiteral(R"({"pricingCategoryId":"t-r","price":10.0,"minQty":1.0},)");
        const QString bundle = QStringLiteral(R"({"pricingCategoryId":"t-b","price":0.0,"minQty":1.0}])");
        // Blank, 0 and -3 all end as minQty 1.0, and none of them blocks the save.
        QTest::newRow("blank from") << "12" << "" << "[" + retail + R"({"pricingCategoryId":"t-w","price":12.0,"minQty":1.0},)" + bundle;
        QTest::newRow("zero from") << "12" << "0" << "[" + retail + R"({"pricingCategoryId":"t-w","price":12.0,"minQty":1.0},)" + bundle;
        QTest::newRow("negative from") << "12" << "-3" << "[" + retail + R"({"pricingCategoryId":"t-w","price":12.0,"minQty":1.0},)" + bundle;
        // Quantities may be fractions, so 2.5 is sent as it is and not rounded to a whole unit.
        QTest::newRow("part units") << "12" << "2.5" << "[" + retail + R"({"pricingCategoryId":"t-w","price":12.0,"minQty":2.5},)" + bundle;
        // Without a price the starting quantity of 6 has nothing to apply to, so the tier is
        // dropped whole.
        QTest::newRow("blank price: no entry") << "" << "6" << "[" + retail + bundle;
        QTest::newRow("zero price: no entry") << "0" << "6" << "[" + retail + bundle;
        // Unreadable text is treated differently from a quantity of 0 or less: it is reported as a
        // problem and not replaced by 1.
        QTest::newRow("unreadable from") << "12" << "six" << "";
    }

    // An empty levels text means that problems() must report something; any other text means it
    // must report nothing.
    void tierStartingQuantities()
    {
        QFETCH(QString, price);
        QFETCH(QString, qty);
        QFETCH(QString, levels);
        ProductDraft d = filled();
        d.wholesalePrice = price;
        d.wholesaleQty = qty;
        QCOMPARE(d.problems().isEmpty(), !levels.isEmpty());
        // The body is built only for a draft that may be saved, so nothing is claimed about the
        // body of a blocked one.
        if (!levels.isEmpty())
            QCOMPARE(textOf(d.toJson(BusinessKind::shop, kTiers).at("priceListItems")), levels);
    }

    // A new product has no stored variants to clear, so the key is absent, in contrast to the "[]"
    // sent when the variants of a stored product are all removed.
    void newProductWithoutVariantsSendsNoKey()
    {
        QVERIFY(!filled().toJson(BusinessKind::shop, kTiers).contains("variants"));
    }

    // The prices have three decimals, more than the editor shows, so a value rebuilt from the
    // shown text would differ from the stored one.
    void storedPricesGoBackAsStored_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("levels");
        QTest::addColumn<QString>("boxes");
        // The expected order is retail, wholesale, trade, bundle and then the tier of the
        // customer's own, though that one is stored first. Its missing minQty goes back as 1.0.
        const QString stored =
            R"([{"pricingCategoryId":"t-r","price":2.345,"minQty":1.0},{"pricingCategoryId":"t-w","price":1.255,"minQty":6.0},)"
            R"({"pricingCategoryId":"t-t","price":1.105,"minQty":12.0},{"pricingCategoryId":"t-b","price":0.0,"minQty":1.0},)"
            R"({"pricingCategoryId":"t-vip","price":1.0,"minQty":1.0}])";
        QTest::newRow("unchanged") << "none" << stored << R"([{"minQty":50.0,"price":60.005}])";
        // Only the retyped price changes, from 1.255 to 1.3. Its starting quantity of 6 and the
        // exact prices of the other tiers stay.
        QTest::newRow("wholesale retyped")
            << "wholesale"
            << R"([{"pricingCategoryId":"t-r","price":2.345,"minQty":1.0},{"pricingCategoryId":"t-w","price":1.3,"minQty":6.0},)"
               R"({"pricingCategoryId":"t-t","price":1.105,"minQty":12.0},{"pricingCategoryId":"t-b","price":0.0,"minQty":1.0},)"
               R"({"pricingCategoryId":"t-vip","price":1.0,"minQty":1.0}])"
            << R"([{"minQty":50.0,"price":60.005}])";
        // A box whose size was edited no longer stands for the stored one, so its price is taken
        // from the shown text: 60.01 in place of 60.005.
        QTest::newRow("box size changed") << "box" << stored << R"([{"minQty":40.0,"price":60.01}])";
    }

    // Covers the pairing of shown and stored prices: a field left alone must send the exact stored
    // number, an edited one the number typed.
    void storedPricesGoBackAsStored()
    {
        QFETCH(QString, edit);
        QFETCH(QString, levels);
        QFETCH(QString, boxes);
        // A customer tier ("VIP") the editor does not manage rides along as stored.
        const Product p = Product::fromJson(json::asObject(json::parse(QStringLiteral(
            R"({"id":"p","sku":"A","name":"A","basePrice":0,"bundlePrices":[{"minQty":50,"price":60.005}],)"
            R"("priceListItems":[{"pricingCategoryId":"t-vip","price":1},{"pricingCategoryId":"t-r","price":2.345},)"
            R"({"pricingCategoryId":"t-w","price":1.255,"minQty":6},{"pricingCategoryId":"t-t","price":1.105,"minQty":12},)"
            R"({"pricingCategoryId":"t-b","price":0,"minQty":1}]})"))));
        ProductDraft d = ProductDraft::of(p);
        d.applyStoredPrices(p, kTiers);
        QCOMPARE(d.retail, QStringLiteral("2.35")); // shown rounded, sent exact
        if (edit == QStringLiteral("wholesale"))
            d.wholesalePrice = QStringLiteral("1.30");
        else if (edit == QStringLiteral("box"))
            d.bundles[0].qty = QStringLiteral("40");
        const boost::json::object body = d.toJson(BusinessKind::shop, kTiers);
        QCOMPARE(textOf(body.at("priceListItems")), levels);
        QCOMPARE(textOf(body.at("bundlePrices")), boxes);
        // The stored base price is 0, so basePrice takes the retail tier's price, and takes it
        // unrounded: 2.35 here would mean the shown text had been sent.
        QCOMPARE(body.at("basePrice").as_double(), 2.345);
    }

    // Both boxes hold 6 units, so finding the stored price by size alone would give both rows the
    // same one. The expected body keeps 9.995 and 12.004 apart and in order.
    void twoBoxesOfOneSizeKeepTheirOwnStoredPrices()
    {
        const Product p = Product::fromJson(json::asObject(json::parse(QStringLiteral(
            R"({"id":"p","sku":"A","name":"A","basePrice":1,)"
            R"("bundlePrices":[{"minQty":6,"price":9.995},{"minQty":6,"price":12.004}]})"))));
        ProductDraft d = ProductDraft::of(p);
        d.applyStoredPrices(p, kTiers);
        const boost::json::object body = d.toJson(BusinessKind::shop, kTiers);
        QCOMPARE(textOf(body.at("bundlePrices")),
                 QStringLiteral(R"([{"minQty":6.0,"price":9.995},{"minQty":6.0,"price":12.004}])"));
    }

    // A row needs a product and a quantity above 0. Of the six rows only p9 with 2 and p5 with
    // 0.25 pass; the others lack a product or have 0, -1 or a blank quantity.
    void componentRowsThatQualify()
    {
        ProductDraft d = filled();
        d.components = {{QStringLiteral("p9"), QStringLiteral("2")},
                        {std::nullopt, QStringLiteral("1")},
                        {QStringLiteral("p8"), QStringLiteral("0")},
                        {QStringLiteral("p7"), QStringLiteral("-1")},
                        {QStringLiteral("p6"), QStringLiteral(" ")},
                        {QStringLiteral("p5"), QStringLiteral("0.25")}};
        d.isPackage = false; // hidden rows still go
        QCOMPARE(textOf(d.toJson(BusinessKind::shop, kTiers).at("packageComponents")),
                 QStringLiteral(R"([{"componentProductId":"p9","quantity":2.0},{"componentProductId":"p5","quantity":0.25}])"));
        // When no row qualifies the key still goes out, holding an empty array.
        d.components = {{std::nullopt, QStringLiteral("1")}};
        QCOMPARE(textOf(d.toJson(BusinessKind::shop, kTiers).at("packageComponents")), QStringLiteral("[]"));
    }

    // Reads sku and barcodes into one list of codes: " A1 " is trimmed, the empty code is dropped,
    // "a1" is a repeat of A1 apart from case, and a barcode may be plain text or an object holding
    // it. The sku stays first, as toJson takes it from there.
    void codesOfAStoredProduct()
    {
        const Product p = Product::fromJson(json::asObject(json::parse(
            QStringLiteral(R"({"id":"p","sku":" A1 ","name":"A","barcodes":["", "a1", "600", {"barcode":"601"}]})"))));
        const ProductDraft d = ProductDraft::of(p);
        QCOMPARE(d.codes, (QStringList{QStringLiteral("A1"), QStringLiteral("600"), QStringLiteral("601")}));
        QVERIFY(d.hasCode(QStringLiteral("a1")));
    }

    // The two number forms differ for whole numbers: shortNumber drops the fraction, and
    // plainDecimal keeps one decimal, so 12 gives "12" and "12.0".
    void numberTexts()
    {
        QCOMPARE(shortNumber(12), QStringLiteral("12"));
        QCOMPARE(shortNumber(12.5), QStringLiteral("12.5"));
        QCOMPARE(shortNumber(0.25), QStringLiteral("0.25"));
        QCOMPARE(plainDecimal(12), QStringLiteral("12.0"));
        QCOMPARE(plainDecimal(12.5), QStringLiteral("12.5"));
        // Without a product sku the prefix is the word SKU.
        QCOMPARE(autoVariantSku(QString(), {QStringLiteral("M"), std::nullopt, {}, {}}, 0), QStringLiteral("SKU-M"));
        // With neither size nor colour the row index, counted from 1, tells the variants apart:
        // index 2 gives V3.
        QCOMPARE(autoVariantSku(QStringLiteral("X"), {std::nullopt, std::nullopt, {}, {}}, 2), QStringLiteral("X-V3"));
    }

    // The existing column is what the server lists before the load; made is the names the load
    // must then post, in that order.
    void standardTiersMadeOnce_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QStringList>("made");
        QTest::newRow("none yet") << "[]" << QStringList{"Retail", "Wholesale", "Trade", "Bundle"};
        // Names are matched without regard to case; otherwise the load would create a second
        // Retail beside "retail".
        QTest::newRow("other cases count")
            << R"([{"id":"1","name":"retail"},{"id":"2","name":"WHOLESALE"},{"id":"3","name":"Trade"}])"
            << QStringList{"Bundle"};
        QTest::newRow("all there") << R"([{"id":"1","name":"Retail"},{"id":"2","name":"Wholesale"},{"id":"3","name":"trade"},{"id":"4","name":"bundle"}])"
                                   << QStringList{};
    }

    // Runs the load against a server holding some of the tiers and checks that only the missing
    // ones are posted.
    void standardTiersMadeOnce()
    {
        QFETCH(QString, existing);
        QFETCH(QStringList, made);
        StandinServer server;
        server.reply("GET", "/pricing-categories", Reply::json(existing.toStdString()));
        server.reply("GET", "/product-categories", Reply::json("[]"));
        server.reply("GET", "/taxes", Reply::json(R"([{"id":"x","name":"VAT","rate":15,"isDefault":true}])"));
        // Answers with the posted name and an id made from it, so the load has an id to put into
        // standardTiers for a tier it has just created.
        server.route("POST", "/pricing-categories", [](const RecordedRequest &r) {
            const std::string name(r.json().as_object().at("name").as_string());
            return Reply::of(boost::json::object{{"id", "new-" + name}, {"name", name}}, 201);
        });
        ApiClient api(server.baseUrl());
        // Stations are switched off, so the server gets no reply set up for them.
        const ProductReference ref = wait(loadProductReference(api, {.categories = true, .stations = false}));
        QStringList posted;
        for (const RecordedRequest &r : server.requestsTo("POST", "/pricing-categories"))
            posted << QString::fromStdString(std::string(r.json().as_object().at("name").as_string()));
        QCOMPARE(posted, made);
        // All four ids must be set, whether the tier was found in the list or created during the
        // load.
        QVERIFY(ref.standardTiers.retail && ref.standardTiers.wholesale && ref.standardTiers.trade &&
                ref.standardTiers.bundle);
        QCOMPARE(ref.defaultTaxId(), std::optional<QString>(QStringLiteral("x")));
        // Polls until the client reports no request in progress, before the client and the server
        // go out of scope.
        QTRY_COMPARE(api.unfinished(), 0);
    }

    // Two loads against one server: the first with failing stations, which is tolerated, the
    // second with failing taxes, which is not.
    void referenceLoadOrderAndFailures()
    {
        StandinServer server;
        // All four tiers exist, so no POST gets into the request order checked below.
        server.reply("GET", "/pricing-categories", Reply::json(R"([{"id":"1","name":"Retail"},{"id":"2","name":"Wholesale"},{"id":"3","name":"Trade"},{"id":"4","name":"Bundle"}])"));
        server.reply("GET", "/taxes", Reply::json("[]"));
        server.reply("GET", "/restaurant/stations", Reply::json(R"({"error":"off"})", 500));
        ApiClient api(server.baseUrl());
        // Categories the opener holds are not read again; stations that fail leave none.
        const ProductReference ref = wait(loadProductReference(api, {.categories = false, .stations = true}));
        QVERIFY(ref.stations.isEmpty());
        // Taken before the second load, which sends reads of its own.
        QStringList order;
        for (const RecordedRequest &r : server.requests())
            order << QString::fromStdString(r.method + ' ' + r.path);
        QCOMPARE(order, (QStringList{"GET /pricing-categories", "GET /taxes", "GET /restaurant/stations"}));

        // A failed tax read fails the load.
        server.reply("GET", "/taxes", Reply::json(R"({"error":"Taxes are locked."})", 403));
        // The flag turns a load that does not throw into a failure; the catch alone would let it
        // pass.
        bool failed = false;
        try {
            wait(loadProductReference(api, {.categories = false, .stations = false}));
        } catch (const std::exception &) {
            failed = true;
        }
        QVERIFY(failed);
        QTRY_COMPARE(api.unfinished(), 0);
    }
};

// The class is declared in a .cpp file, so the generated moc code has to be included here at the
// end, after the declaration.
QTEST_MAIN(TestProductDraft)
#include "tst_product_draft.moc"
