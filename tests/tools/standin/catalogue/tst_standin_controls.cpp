// The stand-in service's quick product create, exchange rates and spreadsheet
// imports, as the built service answers them.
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

// Matches the SKU exactly, capitals included, and returns a copy. The import test dereferences the
// result directly, so there a missing product is an error in the test and not a case it handles.
std::optional<bj::object> productOf(const bj::array &products, std::string_view sku)
{
    for (const bj::value &v : products)
        if (v.as_object().at("sku").as_string() == sku)
            return v.as_object();
    return std::nullopt;
}

// Reads the data as a syncing client receives it, one named array at a time, and not from the
// reply to the request that changed it. The array is returned by value because the parsed reply is
// gone once the statement ends.
bj::array pulled(const StandinProcess &s, const std::string &token, const char *what)
{
    return s.get("/sync/pull", token).json().as_object().at(what).as_array();
}

QStringList codes(const Answer &a)
{
    QStringList out;
    // Kept in a variable because looping directly over a.json().as_array() would leave the loop
    // reading from a destroyed temporary.
    const bj::value list = a.json();
    for (const bj::value &v : list.as_array())
        out << tj::text(v.as_object(), "code");
    return out;
}

// Every cell is text, numbers included, so reading "6.50" or "1,200.5" as a number is left to the
// service. A column given twice would keep its last value.
bj::object row(std::initializer_list<std::pair<std::string_view, std::string_view>> cells)
{
    bj::object o;
    for (const auto &[k, v] : cells)
        o[k] = v;
    return o;
}

} // namespace

// The product and cash tests share one service, so what they create stays there and their SKUs
// must not collide. The test for exchange rates runs a service of its own because it deletes demo
// rates and restarts.
class TestStandinControls : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_admin;
    std::string m_cashier;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_admin = m_service->signIn(kDemoAdmin);
        m_cashier = m_service->signIn(kDemoCashier);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    // A cashier may create a product with just a few fields. The missing cost price must come back
    // as 0 and the product must show up in a sync, like any other.
    void quickCreatedProductIsAFullProduct()
    {
        const StandinProcess &s = *m_service;
        const bj::object body{
            {"name", "Milo 400g"}, {"sku", "MIL1430"}, {"basePrice", 42.5}, {"itemType", "STOCK"}};
        const Answer created = s.send("POST", "/products", body, m_cashier);
        QCOMPARE(created.status, 201);
        const Product p = Product::fromJson(created.json().as_object());
        QVERIFY(p.id.startsWith(QStringLiteral("prod-")));
        QCOMPARE(p.name, QStringLiteral("Milo 400g"));
        QCOMPARE(p.basePrice, 42.5);
        QCOMPARE(p.costPrice, 0.0);
        QVERIFY(productOf(pulled(s, m_cashier, "products"), "MIL1430"));

        // Differs from the stored SKU only in case and is still a duplicate. The message repeats
        // the SKU as it was typed, "mil1430", not as it is stored.
        const Answer again =
            s.send("POST", "/products", bj::object{{"name", "Milo"}, {"sku", "mil1430"}}, m_cashier);
        QCOMPARE(again.status, 409);
        QCOMPARE(tj::text(again.json().as_object(), "error"),
                 QStringLiteral("A product with the SKU mil1430 already exists."));
        QCOMPARE(s.send("POST", "/products", bj::object{{"name", " "}, {"sku", "X1"}}, m_cashier).status,
                 400);
        // "X1" is still free because the request before it was refused, so this 400 comes from the
        // cost price that is not a number.
        QCOMPARE(s.send("POST", "/products", bj::object{{"name", "A"}, {"sku", "X1"}, {"costPrice", "abc"}},
                        m_cashier)
                     .status,
                 400);
        // This body's SKU is already taken, yet the answer is 401 and not 409: the missing token
        // is dealt with before the product is looked at.
        QCOMPARE(s.send("POST", "/products", body).status, 401);
    }

    void ratesAreKeptAcrossRestarts()
    {
        QTemporaryDir dir;
        auto service = std::make_unique<StandinProcess>(dir.path());
        std::string admin = service->signIn(kDemoAdmin);
        const std::string cashier = service->signIn(kDemoCashier);
        QCOMPARE(codes(service->get("/settings/rates", cashier)), (QStringList{"USD", "EUR", "GBP"}));

        // The code is sent in small letters with blanks and is listed below as "ZAR"; the rate is
        // sent as text and comes back as the number 0.82.
        const Answer added =
            service->send("PUT", "/settings/rates", bj::object{{"code", " zar "}, {"rate", "0.82"}}, admin);
        QCOMPARE(added.status, 200);
        QCOMPARE(tj::numberOr(added.json().as_object(), "rate", 0), 0.82);
        QCOMPARE(
            service->send("PUT", "/settings/rates", bj::object{{"code", "GHS"}, {"rate", 1}}, admin).status,
            400);
        QCOMPARE(
            service->send("PUT", "/settings/rates", bj::object{{"code", "EUR"}, {"rate", 0}}, admin).status,
            400);
        // The rate is a valid one, so the 403 is about the cashier's rights; the administrator's
        // rate of 0 just above was refused for its value.
        QCOMPARE(service->send("PUT", "/settings/rates", bj::object{{"code", "EUR"}, {"rate", 17}}, cashier)
                     .status,
                 403);
        // Small letters remove the rate stored as "USD", and the same code in capitals then finds
        // nothing.
        QCOMPARE(service->del("/settings/rates/usd", admin).status, 200);
        QCOMPARE(service->del("/settings/rates/USD", admin).status, 404);
        QCOMPARE(codes(service->get("/settings/rates", cashier)), (QStringList{"EUR", "GBP", "ZAR"}));

        // Removed demo rates do not come back with the next start.
        QCOMPARE(service->stop(), 0);
        // The new process starts on the same folder before the old object is released, because
        // make_unique runs ahead of the assignment. The old service must therefore already be
        // stopped at this point.
        service = std::make_unique<StandinProcess>(dir.path());
        admin = service->signIn(kDemoAdmin);
        QCOMPARE(codes(service->get("/settings/rates", admin)), (QStringList{"EUR", "GBP", "ZAR"}));
        QCOMPARE(service->stop(), 0);
    }

    // Five rows, two good and three bad: a bad row is reported and skipped, and the rest of the
    // import still goes through.
    void productImportCreatesUpdatesAndRefuses()
    {
        const StandinProcess &s = *m_service;
        // "bev-001" updates the existing BEV-001 and "IMP-1" is new. The others fail on a blank
        // SKU, a price that is no number, and a blank name for a product that does not exist yet.
        // A blank name is fine in the first row, since that product already has one.
        const bj::array rows{
            row({{"sku", "bev-001"}, {"name", ""}, {"retailprice", "6.50"}, {"colour", "red"}}),
            row({{"sku", "IMP-1"},
                 {"name", "Shito 250g"},
                 {"category", "Sauces"},
                 {"costprice", "1,200.5"},
                 {"quantity", "12"},
                 {"price_wholesale", "1100"},
                 {"minqty_wholesale", "6"},
                 {"barcode", "6001234567890"},
                 {"sellonline", "no"}}),
            row({{"sku", ""}, {"name", "Nameless"}}),
            row({{"sku", "IMP-2"}, {"name", "Gari"}, {"retailprice", "cheap"}}),
            row({{"sku", "IMP-3"}, {"name", ""}}),
        };
        // Goes first with the same rows. Had it imported anything, IMP-1 would count as updated
        // and not as created in the administrator's reply.
        QCOMPARE(s.send("POST", "/products/import", bj::object{{"rows", rows}}, m_cashier).status, 403);
        const Answer a = s.send("POST", "/products/import", bj::object{{"rows", rows}}, m_admin);
        QCOMPARE(a.status, 200);
        const bj::object reply = a.json().as_object();
        QCOMPARE(tj::numberOr(reply, "created", -1), 1.0);
        QCOMPARE(tj::numberOr(reply, "updated", -1), 1.0);
        // This is IMP-1, which has no retail price. BEV-001 came without a cost cell but is not
        // counted in the next figure.
        QCOMPARE(tj::numberOr(reply, "withoutPrice", -1), 1.0);
        QCOMPARE(tj::numberOr(reply, "withoutCost", -1), 0.0);
        QCOMPARE(tj::numberOr(reply, "categoriesCreated", -1), 1.0);
        QCOMPARE(tj::flagOr(reply, "hadBranch", false), true);
        QVERIFY(!tj::text(reply, "batch").isEmpty());
        QCOMPARE(reply.at("ignoredColumns"), bj::value(bj::array{"colour"}));
        // Row numbers are those seen in the spreadsheet, where the heading is row 1 and the first
        // data row is row 2. The third entry of the list is therefore reported as row 4.
        QCOMPARE(
            reply.at("errors"),
            bj::value(bj::array{
                bj::object{{"row", 4}, {"message", "SKU is required."}},
                bj::object{{"row", 5}, {"message", "retailprice: \"cheap\" is not a number of at least 0."}},
                bj::object{{"row", 6}, {"message", "Name is required for a new product."}}}));

        const bj::array products = pulled(s, m_admin, "products");
        const Product cola = Product::fromJson(*productOf(products, "BEV-001"));
        QCOMPARE(cola.basePrice, 6.5);
        QCOMPARE(cola.name, QStringLiteral("Coca-Cola 500ml")); // a blank cell leaves the value
        const Product shito = Product::fromJson(*productOf(products, "IMP-1"));
        // The comma in "1,200.5" separates thousands and is not a decimal sign.
        QCOMPARE(shito.costPrice, 1200.5);
        QCOMPARE(shito.categoryName, std::optional<QString>(QStringLiteral("Sauces")));
        QCOMPARE(shito.barcodes, QStringList{QStringLiteral("6001234567890")});
        QVERIFY(!shito.sellOnline);
        // The two columns ending in "_wholesale" make a single price list entry: one carries the
        // price, the other the minimum quantity.
        QCOMPARE(shito.priceListItems.size(), 1);
        QCOMPARE(shito.priceListItems[0].pricingCategoryId, QStringLiteral("pc-wholesale"));
        QCOMPARE(shito.priceListItems[0].minQty, 6.0);
        // All three conditions are tested on the same stock item, so the product, the quantity of
        // 12 and the branch must belong together. The rows name no branch; the service chose it.
        bool stocked = false;
        for (const bj::value &item : pulled(s, m_admin, "stockItems"))
            stocked |= tj::text(item.as_object(), "productId") == shito.id &&
                       tj::numberOr(item.as_object(), "quantity", 0) == 12 &&
                       tj::text(item.as_object(), "branchId") == QStringLiteral("br-accra");
        QVERIFY(stocked);

        // When "rows" is no list, or holds something that is not an object, the whole request is
        // refused with 400 instead of being reported row by row.
        QCOMPARE(s.send("POST", "/products/import", bj::object{{"rows", "none"}}, m_admin).status, 400);
        QCOMPARE(s.send("POST", "/products/import", bj::object{{"rows", bj::array{1}}}, m_admin).status, 400);
    }

    // The counts expected here hold only while the service has none of these books and categories
    // yet; running the same import a second time on one service would create fewer.
    void cashImportFilesOneBatch()
    {
        const StandinProcess &s = *m_service;
        // The first three rows are filed. The second has no book and goes to the default one, and
        // its "transport" is the Transport of the first row; likewise "till" in the third is Till.
        // The last three fail on an impossible date, an amount of zero and an unknown type.
        const bj::array rows{
            row({{"date", "02/01/2026"},
                 {"type", "OUT"},
                 {"amount", "250.00"},
                 {"book", "Till"},
                 {"category", "Transport"},
                 {"subcategory", "Fuel"},
                 {"colour", "x"}}),
            row({{"date", "2026-02-03"}, {"type", ""}, {"amount", "-40"}, {"category", "transport"}}),
            row({{"date", "2026-01-05"}, {"type", "credit"}, {"amount", "1000"}, {"book", "till"}}),
            row({{"date", "31/02/2026"}, {"type", "IN"}, {"amount", "5"}}),
            row({{"date", "2026-02-04"}, {"type", "IN"}, {"amount", "0"}}),
            row({{"date", "2026-02-04"}, {"type", "sideways"}, {"amount", "5"}}),
        };
        const Answer a = s.send(
            "POST", "/cash/import",
            bj::object{{"dayFirst", false}, {"defaultBookName", "Shop float"}, {"rows", rows}}, m_admin);
        QCOMPARE(a.status, 200);
        const bj::object reply = a.json().as_object();
        QCOMPARE(tj::numberOr(reply, "created", -1), 3.0);
        QCOMPARE(tj::numberOr(reply, "booksCreated", -1), 2.0);      // Till, Shop float
        QCOMPARE(tj::numberOr(reply, "categoriesCreated", -1), 2.0); // Transport, Fuel under it
        QCOMPARE(reply.at("ignoredColumns"), bj::value(bj::array{"colour"}));
        // One error for each of the last three rows, in row order, so the first is about the date.
        QCOMPARE(reply.at("errors").as_array().size(), size_t(3));
        QCOMPARE(tj::text(reply.at("errors").as_array()[0].as_object(), "message"),
                 QStringLiteral("date: \"31/02/2026\" is not a date."));
        QVERIFY(!tj::text(reply, "batch").isEmpty());

        // The flag must be a real boolean. The text "yes" refuses the whole import, although the
        // rows are the ones accepted above.
        QCOMPARE(
            s.send("POST", "/cash/import", bj::object{{"dayFirst", "yes"}, {"rows", rows}}, m_admin).status,
            400);
        QCOMPARE(s.send("POST", "/cash/import", bj::object{{"rows", rows}}, m_cashier).status, 403);
    }
};

QTEST_GUILESS_MAIN(TestStandinControls)
#include "tst_standin_controls.moc"
