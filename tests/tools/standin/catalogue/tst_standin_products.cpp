// The stand-in service's product writes as the product editor sends them: a
// whole product made and changed, read back by id and seen by the till's
// pull; a code held by another product refused with 409 in any case, as an
// extra barcode or a variant's SKU; the editor's reference reads and makes;
// a product with tiers, bundles, variants and components saved by the
// editor, read back and saved again unchanged stays the same product, its
// variants keeping their ids.
#include "standin_process.h"

#include "data/models/business_records.h"
#include "data/models/product.h"
#include "services/products/product_draft.h"
#include "services/products/product_reference.h"
#include "services/products/product_variants.h"

#include "core/json.h"
#include "core/json_convert.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;
namespace tj = tandivo::json;

namespace {

// Builds the body of a whole stock product around its codes. The name follows from the SKU:
// "TEE01" gives "Item TEE01". Members that a test has no interest in are filled with fixed prices,
// nulls and empty lists.
bj::object product(std::string_view sku, bj::array barcodes, bj::array variants = {})
{
    bj::object p{{"sku", sku},          {"name", std::string("Item ") + std::string(sku)},
                 {"basePrice", 10},     {"costPrice", 8},
                 {"itemType", "STOCK"}, {"taxId", nullptr},
                 {"weightKg", nullptr}, {"bundlePrices", bj::array{}},
                 {"barcodes", barcodes}, {"packageComponents", bj::array{}}};
    // Without variants the member is left out, not sent as an empty list, so such a body says
    // nothing about variants.
    if (!variants.empty())
        p["variants"] = variants;
    return p;
}

// The id of the tier of that name, made when the service has none.
QString tierId(StandinProcess &service, const std::string &admin, const QString &name)
{
    // Kept in a local because the loop below holds references into the parsed list.
    const bj::value tiers = service.get("/pricing-categories", admin).json();
    for (const bj::value &t : tiers.as_array()) {
        const PricingCategory c = PricingCategory::fromJson(t.as_object());
        // The case is ignored because the service does so too: making "retail" beside "Retail"
        // would be answered with 409 and give no tier to read an id from.
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c.id;
    }
    const Answer made =
        service.send("POST", "/pricing-categories", bj::object{{"name", name.toStdString()}}, admin);
    return PricingCategory::fromJson(made.json().as_object()).id;
}

} // namespace

// One service process serves all the tests here, which Qt Test runs in the order of their
// declaration. What a test makes stays for the later ones, so each test uses SKUs and barcodes of
// its own, and the product of initTestCase holds the codes that others run into.
class TestStandinProducts : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed before the directory that its process was given is
    // removed.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
        // This product holds the three codes that later requests collide with: the SKU TEE01, the
        // barcode 6009000 and the variant SKU TEE01-XL.
        const Answer first = m_service->send(
            "POST", "/products",
            product("TEE01", {"6009000"}, {bj::object{{"sku", "TEE01-XL"}, {"size", "XL"}, {"priceDelta", 0}}}),
            m_admin);
        // A failure here makes Qt Test skip the tests, which would mean nothing without these
        // codes.
        QCOMPARE(first.status, 201);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // The refused rows make no product. The last row does, so its codes are free only once in the
    // life of the service.
    void codeHeldByAnotherProductIsRefused_data()
    {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("status");
        QTest::newRow("the SKU in another case") << "tee01" << "" << 409;
        // SKUs and barcodes share one set of codes, and blanks around a code do not make it a
        // different one.
        QTest::newRow("another product's barcode as SKU") << " 6009000 " << "" << 409;
        // NEW1 itself is free, so the 409 can come only from the barcode, which matches TEE01-XL
        // but for its case.
        QTest::newRow("a variant's SKU as barcode") << "NEW1" << "tee01-xl" << 409;
        QTest::newRow("free codes") << "NEW2" << "6009001" << 201;
    }

    void codeHeldByAnotherProductIsRefused()
    {
        QFETCH(QString, sku);
        QFETCH(QString, barcode);
        QFETCH(int, status);
        bj::array barcodes;
        // An empty column means a product without barcodes, not one with an empty code.
        if (!barcode.isEmpty())
            barcodes.push_back(bj::string(barcode.toStdString()));
        const Answer a = m_service->send("POST", "/products", product(sku.toStdString(), barcodes), m_admin);
        QCOMPARE(a.status, status);
        // A refusal must also carry its reason as text, or an editor would have nothing to show.
        if (status == 409)
            QVERIFY(!tj::text(a.json().as_object(), "error").isEmpty());
    }

    // Makes one product, then sends it four kinds of request by its id: a PUT that collides, one
    // that is taken, a GET that reads the result, and a PUT with a bad level.
    void wholeProductChangedAndReadBack()
    {
        const Answer made = m_service->send("POST", "/products", product("CHG1", {"7001"}), m_admin);
        QCOMPARE(made.status, 201);
        const Product p = Product::fromJson(made.json().as_object());
        const std::string path = "/products/" + p.id.toStdString();

        // An automatic variant SKU of another product collides ("X L" and "XL" both give "-XL").
        bj::object clash = product("CHG1", {"7001"}, {bj::object{{"sku", "TEE01-XL"}, {"size", "X L"}}});
        // The SKU and barcode sent here are the product's own, so the variant's SKU is the only
        // code that can cause the 409.
        QCOMPARE(m_service->send("PUT", path, clash, m_admin).status, 409);

        // A PUT carries the whole product: 7001 is repeated to keep it and 7002 is added beside
        // it.
        bj::object change = product("CHG1", {"7001", "7002"});
        change["name"] = "Changed";
        change["minLevel"] = 3;
        QCOMPARE(m_service->send("PUT", path, change, m_admin).status, 200);
        // Read with a new GET, so the checks see what was stored and not merely what the PUT
        // answered.
        const Product read = Product::fromJson(m_service->get(path, m_admin).json().as_object());
        QCOMPARE(read.name, QStringLiteral("Changed"));
        QCOMPARE(read.barcodes, (QStringList{"7001", "7002"}));
        QCOMPARE(read.minLevel, 3.0);
        // Its own codes are no conflict; a negative level is refused.
        change["minLevel"] = -1;
        // The level is the only difference from the body accepted above, so it alone explains the
        // 400.
        QCOMPARE(m_service->send("PUT", path, change, m_admin).status, 400);
        QCOMPARE(m_service->get("/products/none", m_admin).status, 404);
    }

    void referenceReadsAndMakes()
    {
        QCOMPARE(m_service->get("/taxes", m_admin).status, 200);
        QVERIFY(!m_service->get("/restaurant/stations", m_admin).json().as_array().empty());
        const Answer tier = m_service->send("POST", "/pricing-categories", bj::object{{"name", "Bundle"}}, m_admin);
        // Either answer will do: the tier was made now or was there already. Both ways "Bundle"
        // exists afterwards, which the next line relies on to get its 409 for "bundle".
        QVERIFY(tier.status == 201 || tier.status == 409);
        QCOMPARE(m_service->send("POST", "/pricing-categories", bj::object{{"name", "bundle"}}, m_admin).status, 409);
        const Answer cat = m_service->send("POST", "/product-categories", bj::object{{"name", "Snacks"}}, m_admin);
        QCOMPARE(cat.status, 201);
        bool listed = false;
        const bj::value categories = m_service->get("/product-categories", m_admin).json();
        for (const bj::value &c : categories.as_array())
            listed = listed || tj::text(c.as_object(), "name") == QStringLiteral("Snacks");
        QVERIFY(listed);
    }

    void editorRoundTripKeepsTheProduct()
    {
        // The ids are taken by position, so their order here has to match the order in
        // StandardTiers.
        const StandardTiers tiers{tierId(*m_service, m_admin, QStringLiteral("Retail")),
                                  tierId(*m_service, m_admin, QStringLiteral("Wholesale")),
                                  tierId(*m_service, m_admin, QStringLiteral("Trade")),
                                  tierId(*m_service, m_admin, QStringLiteral("Bundle"))};
        const QString vip = tierId(*m_service, m_admin, QStringLiteral("VIP"));
        // The component is made first because the draft refers to it by its id.
        const Answer part = m_service->send("POST", "/products", product("RTC1", {}), m_admin);
        const QString partId = Product::fromJson(part.json().as_object()).id;

        ProductDraft d = ProductDraft::forNew(false, false);
        d.codes = {QStringLiteral("RT1"), QStringLiteral("70991")};
        d.name = QStringLiteral("Round trip tee");
        d.retail = QStringLiteral("10");
        d.cost = QStringLiteral("8");
        d.wholesalePrice = QStringLiteral("9.255");
        d.wholesaleQty = QStringLiteral("6");
        d.tradePrice = QStringLiteral("8.5");
        d.tradeQty = QStringLiteral("0");
        // Only the first bundle is expected back, since the second has a quantity of 0. The price
        // 450.005 has three decimals, so rounding to cents on the way would show in the check
        // below.
        d.bundles = {{QStringLiteral("50"), QStringLiteral("450.005")}, {QStringLiteral("0"), QStringLiteral("5")}};
        // Called after the codes are set, because the variants' SKUs are built on d.sku(). Two
        // sizes in one colour give two variants.
        generateVariants(d.variants, {QStringLiteral("S"), QStringLiteral("M")}, {QStringLiteral("Red")}, d.sku());
        d.variants[0].priceDelta = QStringLiteral("1.5");
        // The second component names no product and is not expected to be stored.
        d.components = {{partId, QStringLiteral("2")}, {std::nullopt, QStringLiteral("1")}};
        bj::object first = d.toJson(BusinessKind::shop, tiers);
        // A customer tier set elsewhere.
        first["priceListItems"].as_array().push_back(
            bj::object{{"pricingCategoryId", vip.toStdString()}, {"price", 7.125}, {"minQty", 1.0}});
        const Answer made = m_service->send("POST", "/products", first, m_admin);
        QCOMPARE(made.status, 201);
        const std::string path = "/products/" + Product::fromJson(made.json().as_object()).id.toStdString();

        // Read back and saved twice without a change: the same product each time.
        const auto resave = [&]() {
            // Returns the product as it stood before this save, together with the answer to the
            // save.
            const bj::object was = m_service->get(path, m_admin).json().as_object();
            const Product p = Product::fromJson(was);
            ProductDraft again = ProductDraft::of(p);
            again.applyStoredPrices(p, tiers);
            const Answer put = m_service->send("PUT", path, again.toJson(BusinessKind::shop, tiers), m_admin);
            return std::pair{was, put};
        };
        // `stored` is the product as first made, `restored` the one after the first save, and
        // `last` further down the one after the second.
        const auto [stored, firstPut] = resave();
        QCOMPARE(firstPut.status, 200);
        const auto [restored, secondPut] = resave();
        QCOMPARE(secondPut.status, 200);
        const bj::object last = m_service->get(path, m_admin).json().as_object();
        // Compared as values: a member's place in an object does not count.
        for (const char *key : {"variants", "priceListItems", "bundlePrices", "packageItems", "barcodes", "basePrice"})
            QVERIFY2(last.at(key) == stored.at(key),
                     (std::string(key) + ": " + bj::serialize(last.at(key)) + " was " + bj::serialize(stored.at(key)))
                         .c_str());
        // Between the two saves the whole object must agree, not just the members listed above.
        QCOMPARE(last, restored);

        const Product p = Product::fromJson(last);
        QCOMPARE(p.variants.size(), 2);
        QCOMPARE(p.bundlePrices, (QList<BundlePrice>{{50, 450.005}}));
        QCOMPARE(p.packageItems, (QList<PackageComponent>{{partId, 2}}));
        bool vipKept = false;
        for (const PriceLevel &l : p.priceListItems)
            vipKept = vipKept || (l.pricingCategoryId == vip && l.price == 7.125);
        QVERIFY(vipKept);

        // Every variant removed: none left.
        ProductDraft bare = ProductDraft::of(p);
        // The prices are applied before saving here as well, so that this save differs from the
        // earlier ones only in its variants.
        bare.applyStoredPrices(p, tiers);
        bare.variants.clear();
        QCOMPARE(m_service->send("PUT", path, bare.toJson(BusinessKind::shop, tiers), m_admin).status, 200);
        // at() throws if the member is missing, so the service has to answer with an empty list.
        QVERIFY(m_service->get(path, m_admin).json().as_object().at("variants").as_array().empty());
    }
};

QTEST_MAIN(TestStandinProducts)
#include "tst_standin_products.moc"
