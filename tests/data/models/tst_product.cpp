/*
 * Checks how a product is read from JSON, how its texts are stored, and what price it gives for a
 * customer tier and quantity. Most tests start from the smallest valid object, change one member
 * through productWith and compare the parsed fields or expect json::FormatError. The storage tests
 * compare the addresses of character data to see which texts share a copy, then change or outlive
 * a record to see that the others are untouched. The pricing table feeds one product to both
 * displayPrice and unitPriceFor.
 */
#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/models/product.h"

#include <QTest>

using namespace tandivo;
namespace bj = boost::json;

namespace {

bj::object obj(const QByteArray &text)
{
    return json::parse(text).as_object();
}

// The smallest product the service may send, with one member set (or removed
// when `value` is empty) from JSON text.
bj::object productWith(const char *key, const QByteArray &value)
{
    // Holds just the three required texts; the rest of a product has defaults or may be absent. An
    // empty `value` removes the key, whereas the text null stores a JSON null, so "missing" and
    // "null" can be tested apart.
    bj::object o = obj(R"({"id":"p1","sku":"SKU-1","name":"Soap"})");
    if (value.isEmpty())
        o.erase(key);
    else
        o[key] = json::parse(value);
    return o;
}

} // namespace

class TestProduct : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void minimalProductTakesDefaults()
    {
        // Erasing a key that is not there changes nothing, so this parses the bare minimum.
        const Product p = Product::fromJson(productWith("x", ""));
        QCOMPARE(p.id, QStringLiteral("p1"));
        QCOMPARE(p.basePrice, 0.0);
        QCOMPARE(p.itemType, QStringLiteral("STOCK"));
        // The flags do not share one default: these two start as true, trackSerial as false.
        QCOMPARE(p.printOnInvoice, true);
        QCOMPARE(p.sellOnline, true);
        QCOMPARE(p.trackSerial, false);
        QCOMPARE(p.rentalUnits, qint64(1));
        QCOMPARE(p.taxRate, 0.0);
        QCOMPARE(p.categoryName, std::nullopt);
        // Without a value these stay absent. A 0 would be read as a real shelf life or weight.
        QCOMPARE(p.shelfLifeDays, std::nullopt);
        QCOMPARE(p.weightKg, std::nullopt);
        QVERIFY(p.variants.isEmpty() && p.priceListItems.isEmpty() && p.bundlePrices.isEmpty());
        QVERIFY(p.barcodes.isEmpty() && p.packageItems.isEmpty());
    }

    void fullProduct()
    {
        // Numbers and numeric texts are mixed on purpose, for example "45.00" beside 20, and the
        // lists include entries with members left out.
        const Product p = Product::fromJson(obj(R"({
            "id":"p9","sku":"TS-01","name":"T-shirt","description":null,"basePrice":"45.00","costPrice":20,
            "categoryId":"c1","category":{"id":"c1","name":"Clothing"},"shelfLifeDays":"30","unit":"pcs",
            "itemType":"SERVICE","printOnInvoice":false,"trackSerial":true,"warrantyMonths":12,
            "rentalPricePerDay":"7.5","rentalUnits":"3","taxId":"t1","tax":{"id":"t1","rate":"15"},
            "sellOnline":false,"weightKg":0.25,"heightCm":"n/a",
            "variants":[{"id":"v1","productId":"p9","size":"L","colour":"Red","sku":"TS-01-L","priceDelta":"2.5"}],
            "priceListItems":[{"pricingCategoryId":"w","price":40}],
            "bundlePrices":[{"minQty":3,"price":120}],
            "barcodes":["6001",{"barcode":"6002"},6003,{"barcode":6004},null,{"id":"no code"}],
            "packageItems":[{"componentProductId":"p2","component":{"name":"Hanger"}},
                            {"componentProductId":"p3","quantity":"2"}]})"));
        QCOMPARE(p.basePrice, 45.0);
        QCOMPARE(p.costPrice, 20.0);
        QCOMPARE(p.categoryName, std::optional<QString>(QStringLiteral("Clothing")));
        QCOMPARE(p.shelfLifeDays, std::optional<qint64>(30));
        QCOMPARE(p.itemType, QStringLiteral("SERVICE"));
        QCOMPARE(p.printOnInvoice, false);
        QCOMPARE(p.warrantyMonths, std::optional<qint64>(12));
        QCOMPARE(p.rentalPricePerDay, std::optional<double>(7.5));
        QCOMPARE(p.rentalUnits, qint64(3));
        // Taken from the nested tax object, where the rate is text. The product has no rate member
        // of its own.
        QCOMPARE(p.taxRate, 15.0);
        QCOMPARE(p.weightKg, std::optional<double>(0.25));
        // In an optional number, text such as "n/a" gives no value, while in basePrice the same
        // text gives 0.
        QCOMPARE(p.heightCm, std::nullopt);
        QCOMPARE(p.variants.size(), 1);
        QCOMPARE(p.variants[0].priceDelta, 2.5);
        QCOMPARE(p.variants[0].label(), QStringLiteral("L / Red"));
        QCOMPARE(p.priceListItems.size(), 1);
        // The entry names no quantity, so the price holds from one unit on.
        QCOMPARE(p.priceListItems[0].minQty, 1.0);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(p.bundlePrices, (QList<BundlePrice>{BundlePrice{3, 120}}));
        // Objects give their "barcode", other values their text form; absent codes give nothing.
        QCOMPARE(p.barcodes, (QStringList{"6001", "6002", "6003", "6004"}));
        QCOMPARE(p.packageItems.size(), 2);
        // A component without a quantity counts once; the second one reads its "2" from text.
        QCOMPARE(p.packageItems[0].quantity, 1.0);
        QCOMPARE(p.packageItems[1].componentProductId, QStringLiteral("p3"));
        QCOMPARE(p.packageItems[1].quantity, 2.0);
    }

    // Numbers come as JSON numbers or numeric text; anything else takes the default.
    void numberConversions_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("expected"); // -999 stands for null
        QTest::newRow("number") << QByteArray("basePrice") << QByteArray("12.5") << 12.5;
        QTest::newRow("numeric text") << QByteArray("basePrice") << QByteArray(R"("12.50")") << 12.5;
        // Spaces around the digits are ignored.
        QTest::newRow("text with spaces") << QByteArray("basePrice") << QByteArray(R"(" 3 ")") << 3.0;
        QTest::newRow("n/a") << QByteArray("basePrice") << QByteArray(R"("n/a")") << 0.0;
        QTest::newRow("null") << QByteArray("basePrice") << QByteArray("null") << 0.0;
        // A boolean is not taken as 1 or 0 but as no number, so the default applies.
        QTest::newRow("boolean") << QByteArray("basePrice") << QByteArray("true") << 0.0;
        QTest::newRow("object") << QByteArray("minLevel") << QByteArray("{}") << 0.0;
        // Negative prices pass through unchanged; nothing clamps them to 0.
        QTest::newRow("negative") << QByteArray("basePrice") << QByteArray("-5") << -5.0;
        QTest::newRow("or null: text") << QByteArray("weightKg") << QByteArray(R"("1.25")") << 1.25;
        QTest::newRow("or null: not a number") << QByteArray("weightKg") << QByteArray(R"("abc")") << -999.0;
        QTest::newRow("or null: missing") << QByteArray("weightKg") << QByteArray() << -999.0;
        QTest::newRow("whole: text") << QByteArray("shelfLifeDays") << QByteArray(R"("30")") << 30.0;
        // A whole-number member does not round. 30.5 gives no value, neither 30 nor 31.
        QTest::newRow("whole: fraction") << QByteArray("shelfLifeDays") << QByteArray("30.5") << -999.0;
        // Text for a whole number must be written as one: "12.0" is refused although its value is
        // whole.
        QTest::newRow("whole: text with point")
            << QByteArray("shelfLifeDays") << QByteArray(R"("12.0")") << -999.0;
        QTest::newRow("whole default: text") << QByteArray("rentalUnits") << QByteArray(R"("4")") << 4.0;
        // A fraction falls back to the default of 1 and is not cut to 2.
        QTest::newRow("whole default: fraction") << QByteArray("rentalUnits") << QByteArray("2.5") << 1.0;
        QTest::newRow("nested tax rate text")
            << QByteArray("tax") << QByteArray(R"({"rate":"12.5"})") << 12.5;
        // A tax object without a rate and a null tax both end as 0, just like a product with no
        // tax at all.
        QTest::newRow("nested tax without rate") << QByteArray("tax") << QByteArray("{}") << 0.0;
        QTest::newRow("nested tax null") << QByteArray("tax") << QByteArray("null") << 0.0;
    }
    void numberConversions()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(double, expected);
        const Product p = Product::fromJson(productWith(key.constData(), value));
        // Turns an absent value into the table's marker. It is generic because weightKg holds a
        // double and shelfLifeDays a qint64.
        const auto orNull = [](auto v) { return v ? double(*v) : -999.0; };
        // Each key used in the table needs a branch below. Without one `got` stays 0, and a row
        // that expects 0 would pass without looking at its field.
        double got = 0;
        if (key == "basePrice")
            got = p.basePrice;
        else if (key == "minLevel")
            got = p.minLevel;
        else if (key == "weightKg")
            got = orNull(p.weightKg);
        else if (key == "shelfLifeDays")
            got = orNull(p.shelfLifeDays);
        else if (key == "rentalUnits")
            got = double(p.rentalUnits);
        else if (key == "tax")
            got = p.taxRate;
        QCOMPARE(got, expected);
    }

    // A missing required text, or a value of the wrong JSON type anywhere, fails the whole parse.
    void parseFailures_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value"); // empty: the key is removed
        QTest::newRow("no sku") << QByteArray("sku") << QByteArray();
        // Null is as bad as missing for a required text, while an optional one such as description
        // may be null.
        QTest::newRow("sku null") << QByteArray("sku") << QByteArray("null");
        QTest::newRow("name a number") << QByteArray("name") << QByteArray("5");
        QTest::newRow("description a number") << QByteArray("description") << QByteArray("1");
        // The default "STOCK" stands in for a missing itemType, not for one of the wrong type.
        QTest::newRow("itemType a number") << QByteArray("itemType") << QByteArray("1");
        QTest::newRow("unit a number") << QByteArray("unit") << QByteArray("1");
        // The brand is plain text, unlike the category, which comes as an object with a name.
        QTest::newRow("brand an object") << QByteArray("brand") << QByteArray(R"({"name":"Acme"})");
        // Flags are strict: neither the text "true" nor the number 0 is accepted. Numeric members,
        // in contrast, take their default on a wrong type.
        QTest::newRow("flag as text") << QByteArray("trackSerial") << QByteArray(R"("true")");
        QTest::newRow("flag as number") << QByteArray("printOnInvoice") << QByteArray("0");
        QTest::newRow("category a text") << QByteArray("category") << QByteArray(R"("Drinks")");
        QTest::newRow("category name a number") << QByteArray("category") << QByteArray(R"({"name":3})");
        // A bare number is no short form for a tax object; only an object or null is read.
        QTest::newRow("tax a number") << QByteArray("tax") << QByteArray("15");
        QTest::newRow("variants an object") << QByteArray("variants") << QByteArray("{}");
        // One bad entry fails the whole product; it is not skipped as a null barcode is.
        QTest::newRow("variant not an object") << QByteArray("variants") << QByteArray(R"(["L"])");
        // A variant must name its product itself, even when it is nested inside that product.
        QTest::newRow("variant without productId")
            << QByteArray("variants") << QByteArray(R"([{"id":"v","sku":"s"}])");
        QTest::newRow("variant size a number")
            << QByteArray("variants") << QByteArray(R"([{"id":"v","productId":"p","sku":"s","size":42}])");
        QTest::newRow("level without tier") << QByteArray("priceListItems") << QByteArray(R"([{"price":3}])");
        QTest::newRow("bundles a text") << QByteArray("bundlePrices") << QByteArray(R"("3 for 10")");
        // A single code must still come in an array. Inside the array, plain texts are fine.
        QTest::newRow("barcodes a text") << QByteArray("barcodes") << QByteArray(R"("6001")");
        QTest::newRow("component without id")
            << QByteArray("packageItems") << QByteArray(R"([{"quantity":1}])");
        QTest::newRow("component name a number")
            << QByteArray("packageItems")
            << QByteArray(R"([{"componentProductId":"c","component":{"name":7}}])");
    }
    void parseFailures()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QVERIFY_THROWS_EXCEPTION(json::FormatError, Product::fromJson(productWith(key.constData(), value)));
    }

    // A catalogue holds the short texts many products repeat once; each record
    // still changes its own copy alone.
    void repeatedTextsShareOneCopy()
    {
        // Unit, brand, category name and colour are short texts of the kind that repeat. The
        // description is made long enough to stay out of the sharing.
        const QByteArray text = R"({"id":"p1","sku":"S1","name":"Soap","unit":"pcs","brand":"Acme",
            "category":{"name":"Household goods"},
            "variants":[{"id":"v1","productId":"p1","size":"L","colour":"Red","sku":"S1-L"}],
            "shortDescription":"A text far too long to be one that many products repeat word for word"})";
        // The text is parsed anew for each record, so equal addresses below cannot come from
        // copying one record to the other.
        Product a = Product::fromJson(obj(text));
        const Product b = Product::fromJson(obj(text));
        QCOMPARE(a, b);
        // Compares addresses, not characters: both records must point at the same stored text.
        // constData() does not detach, so looking does not break the sharing.
        QCOMPARE(a.unit->constData(), b.unit->constData());
        QCOMPARE(a.brand->constData(), b.brand->constData());
        QCOMPARE(a.categoryName->constData(), b.categoryName->constData());
        QCOMPARE(a.variants.at(0).colour->constData(), b.variants.at(0).colour->constData());
        QVERIFY(a.shortDescription->constData() != b.shortDescription->constData());
        // Ids are not shared between records even when they are equal.
        QVERIFY(a.id.constData() != b.id.constData());

        // Appending must give `a` a copy of its own. If it wrote into the shared text, `b` and the
        // product parsed afterwards would read "pcss" too.
        a.unit->append(u's');
        QCOMPARE(*a.unit, QStringLiteral("pcss"));
        QCOMPARE(*b.unit, QStringLiteral("pcs"));
        QCOMPARE(*Product::fromJson(obj(text)).unit, QStringLiteral("pcs"));
    }

    // A product's own texts (id, codes, name, addresses, variants' ids and
    // codes, barcodes) share one block: each reads and changes as a text of
    // its own, ends in a zero, and outlives the record it came from.
    void ownTextsActAsTheirOwn()
    {
        // The name mixes one-, two- and four-byte characters: it takes 17 bytes in UTF-8 but 13
        // QChars, the cake being a surrogate pair. Sizes counted in the wrong unit would shift the
        // texts stored after it.
        const QByteArray text = R"({"id":"p1","sku":"S-1","name":"Café crème 🍰","description":"",
            "imageUrl":"img/p1.jpg","notes":null,
            "variants":[{"id":"v1","productId":"p1","size":"L","sku":"S-1-L"}],
            "barcodes":["600", {"barcode":"700"}, 800]})";
        QString name;
        QString barcode;
        {
            Product p = Product::fromJson(obj(text));
            QCOMPARE(p.name, QStringLiteral("Café crème 🍰"));
            // An empty description is kept as a present but empty text; a null one, like notes, is
            // absent.
            QVERIFY(p.description && p.description->isEmpty());
            QVERIFY(!p.notes);
            QCOMPARE(p.barcodes, (QStringList{"600", "700", "800"}));
            // Pointers are used so that the stored texts themselves are checked and not copies. In
            // a shared block, the place after a text's last character must hold a zero and not the
            // start of its neighbour.
            for (const QString *t : std::initializer_list<const QString *>{
                     &p.id, &p.sku, &p.name, &*p.imageUrl, &p.variants.at(0).id, &p.variants.at(0).sku,
                     &p.barcodes.at(0), &p.barcodes.at(1)})
                QCOMPARE(t->constData()[t->size()], QChar(u'\0'));

            // A changed copy has to move to storage of its own. Growing in place would write over
            // the text that follows it in the block.
            QString sku = p.sku;
            sku.append(u'x');
            // The same rule for a text still inside the record: the variant's code grows at the
            // front, while its id and the product's name must stay as they were.
            p.variants[0].sku.prepend(u'>');
            QCOMPARE(sku, QStringLiteral("S-1x"));
            QCOMPARE(p.sku, QStringLiteral("S-1"));
            QCOMPARE(p.name, QStringLiteral("Café crème 🍰"));
            QCOMPARE(p.variants.at(0).sku, QStringLiteral(">S-1-L"));
            QCOMPARE(p.variants.at(0).id, QStringLiteral("v1"));
            // These two copies keep the block in use after the product is destroyed at the end of
            // this scope.
            name = p.name;
            barcode = p.barcodes.at(1);
        }
        // The last holders of the block: they still read, and grow as any text.
        QCOMPARE(name, QStringLiteral("Café crème 🍰"));
        // Letting go of the name must not free the block under the barcode, which is now its last
        // holder. That is also the case where QString may try to grow a text in place, so both
        // ends are extended next.
        name = QString();
        barcode.append(QStringLiteral("-more"));
        barcode.prepend(u'#');
        QCOMPARE(barcode, QStringLiteral("#700-more"));
    }

    // Thousands of distinct short texts of every length up to the shared
    // limit, some beyond ASCII: each reads back as written, and a second
    // reading shares the first one's copy.
    void manyRepeatedTextsStayApart()
    {
        // The number keeps the texts distinct and the tail varies their length by 0 to 36
        // characters: 38 gives "B38x" and 39 gives "B39éé". Every 500th text is empty, starting
        // with 0.
        const auto brandOf = [](int i) {
            QString t = QStringLiteral("B%1").arg(i) + QString(i % 37, i % 3 ? u'x' : u'é');
            return i % 500 == 0 ? QString() : t;
        };
        // The first arg() fills both places marked %1, the second puts the brand in %2.
        const auto productOf = [&](int i) {
            return Product::fromJson(obj(QStringLiteral(R"({"id":"p%1","sku":"S%1","name":"N","brand":"%2"})")
                                             .arg(i)
                                             .arg(brandOf(i))
                                             .toUtf8()));
        };
        // The first products stay alive during the second pass, so their texts can be compared by
        // address.
        QList<Product> first;
        for (int i = 0; i < 3000; ++i)
            first.push_back(productOf(i));
        for (int i = 0; i < 3000; ++i) {
            const Product again = productOf(i);
            // An empty brand is still a present value, so the optional may be read for each i.
            QCOMPARE(*again.brand, brandOf(i));
            QCOMPARE(*first.at(i).brand, brandOf(i));
            // The sharing limit counts UTF-8 bytes, not characters. For 36 the text has 39
            // characters but 75 bytes, so no shared copy is demanded, although it must still read
            // back correctly.
            if (!brandOf(i).isEmpty() && brandOf(i).toUtf8().size() <= 40)
                QCOMPARE(again.brand->constData(), first.at(i).brand->constData());
        }
    }

    void variantLabel_data()
    {
        QTest::addColumn<QByteArray>("variant");
        QTest::addColumn<QString>("expected");
        QTest::newRow("size and colour") << QByteArray(R"("size":"L","colour":"Red")") << "L / Red";
        QTest::newRow("empty colour") << QByteArray(R"("size":"L","colour":"")") << "L";
        // A null part is treated like an empty one: no separator is left in front of the colour.
        QTest::newRow("colour only") << QByteArray(R"("size":null,"colour":"Blue")") << "Blue";
        QTest::newRow("neither") << QByteArray(R"("size":"")") << "";
    }
    void variantLabel()
    {
        QFETCH(QByteArray, variant);
        QFETCH(QString, expected);
        // `variant` holds bare members without braces; the surrounding text supplies the required
        // ids and the closing brace.
        const auto v =
            ProductVariant::fromJson(obj(R"({"id":"v","productId":"p","sku":"s",)" + variant + "}"));
        QCOMPARE(v.label(), expected);
    }

    void bundlePriceWritesNumbers()
    {
        // Both members arrive as text but are written as JSON numbers, with the whole 3 as 3.0.
        // Reading that output again gives an equal bundle.
        const BundlePrice b = BundlePrice::fromJson(obj(R"({"minQty":"3","price":"20.5"})"));
        QCOMPARE(QString::fromStdString(json::writeJson(b.toJson())),
                 QStringLiteral(R"({"minQty":3.0,"price":20.5})"));
        QCOMPARE(BundlePrice::fromJson(b.toJson()), b);
        // An empty object is a valid bundle of one unit at price 0; pricing then passes over it
        // because of the price.
        QCOMPARE(BundlePrice::fromJson(obj("{}")), (BundlePrice{1, 0}));
    }

    // Both pricing rules over one table; `levels` and `bundles` are JSON arrays.
    void pricing_data()
    {
        QTest::addColumn<double>("basePrice");
        QTest::addColumn<QByteArray>("levels");
        QTest::addColumn<QByteArray>("bundles");
        QTest::addColumn<QString>("tier"); // empty: walk-in
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("display");
        QTest::addColumn<double>("unit");

        // With a base price of 0 the display price comes from these levels: 9, the highest of 8, 9
        // and 7.
        const QByteArray tiers = R"([{"pricingCategoryId":"A","price":8,"minQty":1},
                                     {"pricingCategoryId":"B","price":9,"minQty":1},
                                     {"pricingCategoryId":"A","price":7,"minQty":10}])";
        // Twelve units would reach the level of 10 at price 7, but the customer's own tier price
        // of 9 is used first.
        QTest::newRow("tier price wins over quantity level")
            << 0.0 << tiers << QByteArray("[]") << "B" << 12.0 << 9.0 << 9.0;
        QTest::newRow("walk-in reaches quantity level")
            << 0.0 << tiers << QByteArray("[]") << "" << 12.0 << 9.0 << 7.0;
        // Five units do not reach the level of 10, so the unit price falls back to the display
        // price.
        QTest::newRow("walk-in below quantity level")
            << 0.0 << tiers << QByteArray("[]") << "" << 5.0 << 9.0 << 9.0;
        // A tier with no level on this product gets no special price and is treated as if no tier
        // were given.
        QTest::newRow("unknown tier as walk-in")
            << 0.0 << tiers << QByteArray("[]") << "C" << 12.0 << 9.0 << 7.0;

        const QByteArray threeFor20 = R"([{"minQty":3,"price":20}])";
        QTest::newRow("bundle not reached")
            << 10.0 << QByteArray("[]") << threeFor20 << "" << 2.0 << 10.0 << 10.0;
        // A bundle's price is for the whole set, so one unit costs 20 / 3, about 6.67, which beats
        // 10.
        QTest::newRow("bundle reached")
            << 10.0 << QByteArray("[]") << threeFor20 << "" << 3.0 << 10.0 << 20.0 / 3;
        // The fourth unit also gets the bundle rate. The price is not a mix of one bundle and one
        // unit at 10.
        QTest::newRow("bundle beyond its quantity")
            << 10.0 << QByteArray("[]") << threeFor20 << "" << 4.0 << 10.0 << 20.0 / 3;
        // 30 / 3 equals the plain price of 10, so the bundle brings no gain.
        QTest::newRow("bundle not cheaper")
            << 10.0 << QByteArray("[]") << QByteArray(R"([{"minQty":3,"price":30}])") << "" << 3.0 << 10.0
            << 10.0;
        // Six units reach both bundles: 18 / 2 = 9 and 40 / 5 = 8, and the lower rate is taken.
        QTest::newRow("cheapest bundle of several")
            << 10.0 << QByteArray("[]") << QByteArray(R"([{"minQty":2,"price":18},{"minQty":5,"price":40}])")
            << "" << 6.0 << 10.0 << 8.0;
        // A quantity of 0 must not be used as a divisor. The bundle counts as one unit, so its
        // rate is 4.
        QTest::newRow("bundle of minQty 0 at any quantity")
            << 10.0 << QByteArray("[]") << QByteArray(R"([{"minQty":0,"price":4}])") << "" << 1.0 << 10.0
            << 4.0;
        QTest::newRow("bundle of minQty 0 not cheaper")
            << 3.0 << QByteArray("[]") << QByteArray(R"([{"minQty":0,"price":4}])") << "" << 1.0 << 3.0
            << 3.0;
        // Without this rule 0 / 2 would give a rate of 0 and make the product free.
        QTest::newRow("bundle of price 0 skipped")
            << 10.0 << QByteArray("[]") << QByteArray(R"([{"minQty":2,"price":0}])") << "" << 2.0 << 10.0
            << 10.0;
        // The bundle's rate of 4 / 2 = 2 is lower than the tier price of 9 but is not considered
        // once a tier price applies. The display price ignores both and stays at the base.
        QTest::newRow("no bundle on a tier price")
            << 10.0 << QByteArray(R"([{"pricingCategoryId":"A","price":9}])")
            << QByteArray(R"([{"minQty":2,"price":4}])") << "A" << 2.0 << 10.0 << 9.0;
        // The tier's own price of 0 does not count, so the other rules apply: ten units reach the
        // level of 5 at price 6, and the bundle's 50 / 10 = 5 beats that.
        QTest::newRow("tier level of price 0 ignored")
            << 10.0
            << QByteArray(
                   R"([{"pricingCategoryId":"A","price":0},{"pricingCategoryId":"B","price":6,"minQty":5}])")
            << QByteArray(R"([{"minQty":10,"price":50}])") << "A" << 10.0 << 10.0 << 5.0;
        // A quantity level is open to a customer without a tier, whichever tier it was entered
        // for.
        QTest::newRow("quantity level of any tier")
            << 10.0 << QByteArray(R"([{"pricingCategoryId":"B","price":8,"minQty":5}])") << QByteArray("[]")
            << "" << 5.0 << 10.0 << 8.0;
        // Seven units reach the levels of 3 and 6; the larger one decides, not the order in the
        // list.
        QTest::newRow("largest quantity level reached")
            << 10.0
            << QByteArray(
                   R"([{"pricingCategoryId":"A","price":9,"minQty":3},{"pricingCategoryId":"A","price":8,"minQty":6}])")
            << QByteArray("[]") << "" << 7.0 << 10.0 << 8.0;
        // Two levels at the same quantity are settled by price, 9 over 8, so the result does not
        // hang on their order.
        QTest::newRow("equal quantity levels: higher price")
            << 10.0
            << QByteArray(
                   R"([{"pricingCategoryId":"A","price":8,"minQty":4},{"pricingCategoryId":"B","price":9,"minQty":4}])")
            << QByteArray("[]") << "" << 4.0 << 10.0 << 9.0;
        // A level that starts at one unit is a plain tier price. A customer without that tier pays
        // the base of 10, not 6.
        QTest::newRow("level of minQty 1 is no quantity price")
            << 10.0 << QByteArray(R"([{"pricingCategoryId":"A","price":6,"minQty":1}])") << QByteArray("[]")
            << "" << 5.0 << 10.0 << 10.0;
        QTest::newRow("display ignores levels when base positive")
            << 10.0 << QByteArray(R"([{"pricingCategoryId":"A","price":99}])") << QByteArray("[]") << ""
            << 1.0 << 10.0 << 10.0;
        QTest::newRow("nothing priced")
            << 0.0 << QByteArray("[]") << QByteArray("[]") << "" << 1.0 << 0.0 << 0.0;
        QTest::newRow("negative base")
            << -5.0 << QByteArray("[]") << QByteArray("[]") << "" << 3.0 << -5.0 << -5.0;
        // The bundle's 6 / 2 = 3 is expected although -5 is lower, so a negative base is not a
        // price the bundle has to beat.
        QTest::newRow("negative base with bundle")
            << -5.0 << QByteArray("[]") << QByteArray(R"([{"minQty":2,"price":6}])") << "" << 2.0 << -5.0
            << 3.0;
    }
    void pricing()
    {
        QFETCH(double, basePrice);
        QFETCH(QByteArray, levels);
        QFETCH(QByteArray, bundles);
        QFETCH(QString, tier);
        QFETCH(double, qty);
        QFETCH(double, display);
        QFETCH(double, unit);
        // QByteArray::number writes six significant digits by default, so base prices in the table
        // must fit in that.
        bj::object o = productWith("basePrice", QByteArray::number(basePrice));
        o["priceListItems"] = json::parse(levels);
        o["bundlePrices"] = json::parse(bundles);
        const Product p = Product::fromJson(o);
        QCOMPARE(p.displayPrice(), display);
        // A column cannot leave its value out, so the empty text is turned into "no tier" here.
        const std::optional<QString> t = tier.isEmpty() ? std::nullopt : std::optional<QString>(tier);
        // QCOMPARE allows doubles a tiny relative difference, which lets rates such as 20 / 3
        // match.
        QCOMPARE(p.unitPriceFor(t, qty), unit);
    }

    void unitPriceDefaultsToOneUnit()
    {
        bj::object o = productWith("basePrice", "0");
        o["priceListItems"] = json::parse(QByteArray(R"([{"pricingCategoryId":"A","price":5,"minQty":1}])"));
        // With the quantity left out, one unit is priced. The base is 0, so the result is the
        // display price, taken from the single level.
        QCOMPARE(Product::fromJson(o).unitPriceFor(std::nullopt), 5.0);
    }
};

QTEST_GUILESS_MAIN(TestProduct)
#include "tst_product.moc"
