// The stand-in service's product writes as the product editor sends them: a
// whole product made and changed, read back by id and seen by the till's
// pull; a code held by another product refused with 409 in any case, as an
// extra barcode or a variant's SKU; the editor's reference reads and makes.
#include "standin_process.h"

#include "data/models/product.h"

#include "core/json.h"
#include "core/json_convert.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;
namespace tj = tandivo::json;

namespace {

// Only a product with variants gets a "variants" key; a plain one is sent without it. The name
// follows the SKU, so "CHG1" is sent as "Item CHG1".
bj::object product(std::string_view sku, bj::array barcodes, bj::array variants = {})
{
    bj::object p{{"sku", sku},          {"name", std::string("Item ") + std::string(sku)},
                 {"basePrice", 10},     {"costPrice", 8},
                 {"itemType", "STOCK"}, {"taxId", nullptr},
                 {"weightKg", nullptr}, {"bundlePrices", bj::array{}},
                 {"barcodes", barcodes}, {"packageComponents", bj::array{}}};
    if (!variants.empty())
        p["variants"] = variants;
    return p;
}

} // namespace

// Qt Test runs the slots in the order they are declared, all against one service, so what one slot
// makes is still there for the next. Both the refusals and the clash below need the TEE01 product
// from initTestCase.
class TestStandinProducts : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: the service is gone when its directory is
    // removed.
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
        // Takes the three codes that later requests run into: the SKU TEE01, the barcode 6009000
        // and the variant SKU TEE01-XL.
        const Answer first = m_service->send(
            "POST", "/products",
            product("TEE01", {"6009000"}, {bj::object{{"sku", "TEE01-XL"}, {"size", "XL"}, {"priceDelta", 0}}}),
            m_admin);
        // A failure here makes Qt Test skip the other slots, which would have nothing to collide
        // with.
        QCOMPARE(first.status, 201);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void codeHeldByAnotherProductIsRefused_data()
    {
        QTest::addColumn<QString>("sku");
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<int>("status");
        QTest::newRow("the SKU in another case") << "tee01" << "" << 409;
        // The blanks around the code must not hide the clash, so the SKU has to be compared
        // trimmed, and against barcodes as well as SKUs.
        QTest::newRow("another product's barcode as SKU") << " 6009000 " << "" << 409;
        // NEW1 is itself free, so the 409 can only come from the barcode.
        QTest::newRow("a variant's SKU as barcode") << "NEW1" << "tee01-xl" << 409;
        // Shows that the same body passes once its codes are free, so the refusals above are about
        // the codes.
        QTest::newRow("free codes") << "NEW2" << "6009001" << 201;
    }

    void codeHeldByAnotherProductIsRefused()
    {
        QFETCH(QString, sku);
        QFETCH(QString, barcode);
        QFETCH(int, status);
        bj::array barcodes;
        // A row without a barcode sends an empty array, not an array holding an empty text.
        if (!barcode.isEmpty())
            barcodes.push_back(bj::string(barcode.toStdString()));
        const Answer a = m_service->send("POST", "/products", product(sku.toStdString(), barcodes), m_admin);
        QCOMPARE(a.status, status);
        if (status == 409)
            QVERIFY(!tj::text(a.json().as_object(), "error").isEmpty());
    }

    void wholeProductChangedAndReadBack()
    {
        const Answer made = m_service->send("POST", "/products", product("CHG1", {"7001"}), m_admin);
        QCOMPARE(made.status, 201);
        const Product p = Product::fromJson(made.json().as_object());
        const std::string path = "/products/" + p.id.toStdString();

        // An automatic variant SKU of another product collides ("X L" and "XL" both give "-XL").
        bj::object clash = product("CHG1", {"7001"}, {bj::object{{"sku", "TEE01-XL"}, {"size", "X L"}}});
        // The refused change must leave CHG1 usable, as the next PUT goes to the same path.
        QCOMPARE(m_service->send("PUT", path, clash, m_admin).status, 409);

        bj::object change = product("CHG1", {"7001", "7002"});
        change["name"] = "Changed";
        change["minLevel"] = 3;
        QCOMPARE(m_service->send("PUT", path, change, m_admin).status, 200);
        // Read through Product::fromJson, so the keys the service writes are checked against those
        // the model reads.
        const Product read = Product::fromJson(m_service->get(path, m_admin).json().as_object());
        QCOMPARE(read.name, QStringLiteral("Changed"));
        // QStringList compares in order, so the barcodes must come back in the order they were
        // sent.
        QCOMPARE(read.barcodes, (QStringList{"7001", "7002"}));
        QCOMPARE(read.minLevel, 3.0);
        // Its own codes are no conflict; a negative level is refused.
        change["minLevel"] = -1;
        // The body is otherwise the one just accepted with 200, so the 400 can only be due to
        // minLevel.
        QCOMPARE(m_service->send("PUT", path, change, m_admin).status, 400);
        QCOMPARE(m_service->get("/products/none", m_admin).status, 404);
    }

    void referenceReadsAndMakes()
    {
        QCOMPARE(m_service->get("/taxes", m_admin).status, 200);
        QVERIFY(!m_service->get("/restaurant/stations", m_admin).json().as_array().empty());
        const Answer tier = m_service->send("POST", "/pricing-categories", bj::object{{"name", "Bundle"}}, m_admin);
        // Either answer leaves a tier of that name in place, which is what the next request needs:
        // "bundle" must then be refused although only its case differs.
        QVERIFY(tier.status == 201 || tier.status == 409);
        QCOMPARE(m_service->send("POST", "/pricing-categories", bj::object{{"name", "bundle"}}, m_admin).status, 409);
        const Answer cat = m_service->send("POST", "/product-categories", bj::object{{"name", "Snacks"}}, m_admin);
        QCOMPARE(cat.status, 201);
        bool listed = false;
        // Kept in a named value because the loop refers into it; ranging over as_array() of the
        // temporary would leave those references dangling.
        const bj::value categories = m_service->get("/product-categories", m_admin).json();
        for (const bj::value &c : categories.as_array())
            listed = listed || tj::text(c.as_object(), "name") == QStringLiteral("Snacks");
        QVERIFY(listed);
    }
};

// The Q_OBJECT class is declared in this .cpp, so its moc output has to be included below or the
// meta-object would not link.
QTEST_MAIN(TestStandinProducts)
#include "tst_standin_products.moc"
