// The stock screen's writes on the stand-in: a movement kept once per
// clientUuid and received at its destination as it is recorded (the goods
// move once), never from a branch to itself; the stock of named products
// alone;
// locations with trimmed texts, a code in use refused, edits in place; a
// tier's price list previewed and sent once per clientUuid.
#include "standin_case.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Anything but a string, null included, gives an empty text, so a comparison with an expected id
// or name fails in the test instead of throwing.
std::string textOf(const bj::value &v)
{
    return v.is_string() ? std::string(v.as_string()) : std::string();
}

// The parser stores 2 as an integer and 2.5 as a double, and as_double() throws on an integer, so
// both kinds are handled. A value that is no number still throws.
double numberOf(const bj::value &v)
{
    return v.is_double() ? v.as_double() : double(v.to_number<int64_t>());
}

} // namespace

// The slots share one service and one data folder, so stock moved or a location made by one test
// is still there for the next. For that reason the tests compare with quantities read just before,
// or look for the ids they made themselves. m_admin is used for writes that should succeed; the
// inherited m_token is the cashier's, used where a 403 is expected.
class TestStandinStock : public StandinCase
{
    Q_OBJECT

    std::string m_admin;

    // The quantity of the product (not a variant) at the branch; -1 when none is held there.
    double held(const std::string &branch, const std::string &product)
    {
        // The list is fetched anew on each call, so the result shows the stock after the latest
        // write.
        const bj::value items = m_service->get("/stock/items", m_admin).json();
        for (const bj::value &v : items.as_array()) {
            const bj::object &o = v.as_object();
            if (textOf(o.at("branchId")) == branch && textOf(o.at("productId")) == product &&
                o.at("variantId").is_null())
                return numberOf(o.at("quantity"));
        }
        // Differs from 0, which an item that exists but is used up would give.
        return -1;
    }

    // A product without variants that the main shop holds.
    std::string heldProduct()
    {
        const bj::value items = m_service->get("/stock/items", m_admin).json();
        for (const bj::value &v : items.as_array()) {
            const bj::object &o = v.as_object();
            // More than 5 leaves enough for the movement of 2.5 and keeps the source above zero.
            if (textOf(o.at("branchId")) == "br-accra" && o.at("variantId").is_null() &&
                numberOf(o.at("quantity")) > 5)
                return textOf(o.at("productId"));
        }
        // Empty when nothing fits; the movement test checks for this before it goes on.
        return {};
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each test function and each data row, so the check keeps it
        // to one sign-in. The base class's initTestCase() has already started the service by then.
        if (m_admin.empty())
            m_admin = m_service->signIn(kDemoAdmin);
    }

    void aMovementIsKeptOnceAndReceivedAtItsDestination()
    {
        const std::string product = heldProduct();
        QVERIFY(!product.empty());
        const double atAccra = held("br-accra", product);
        // held() gives -1 when Kumasi has no item yet. Taken as 0, the expected stock afterwards
        // is 0 + 2.5 = 2.5; with the -1 left in it would be 1.5.
        const double atKumasi = std::max(0.0, held("br-kumasi", product));
        const bj::object body{{"fromBranchId", "br-accra"},
                              {"toBranchId", "br-kumasi"},
                              {"productId", product},
                              {"variantId", nullptr},
                              {"quantity", 2.5},
                              {"reference", "SHP-1"},
                              {"clientUuid", "0b9a3c1e-8d1f-4c55-9a11-3c0f5d1a2b01"}};
        // Both sends use this same body, and so the same clientUuid. The status tells them apart:
        // 201 for a movement that was created, 200 for one that was already there.
        const Answer first = m_service->send("POST", "/stock/movements", body, m_admin);
        QCOMPARE(first.status, 201);
        // The answer was lost and the user pressed Create again: the same movement.
        const Answer again = m_service->send("POST", "/stock/movements", body, m_admin);
        QCOMPARE(again.status, 200);
        const std::string id = textOf(first.json().as_object().at("id"));
        QCOMPARE(textOf(again.json().as_object().at("id")), id);
        QCOMPARE(textOf(first.json().as_object().at("status")), std::string("RECEIVED"));
        // Equal ids in the two answers would not reveal a second stored row, so the rows with this
        // clientUuid are counted in the full list.
        int kept = 0;
        const bj::value movements = m_service->get("/stock/movements", m_admin).json();
        for (const bj::value &m : movements.as_array())
            kept += textOf(m.as_object().at("clientUuid")) == textOf(body.at("clientUuid")) ? 1 : 0;
        QCOMPARE(kept, 1);
        // Arrived, once, whatever the retries.
        QCOMPARE(held("br-accra", product), atAccra - 2.5);
        // With 20 at Accra and no item at Kumasi before, this expects 17.5 and 2.5. A retry that
        // moved the goods again would give 15 and 5.
        QCOMPARE(held("br-kumasi", product), atKumasi + 2.5);
        // The movement was received when it was recorded, so receiving it by hand is a conflict.
        // The quantities are read again to show that the refused call moved nothing at either
        // branch.
        QCOMPARE(m_service->send("POST", "/stock/movements/" + id + "/receive", bj::object{}, m_admin).status,
                 409);
        QCOMPARE(held("br-kumasi", product), atKumasi + 2.5);

        QCOMPARE(held("br-accra", product), atAccra - 2.5);
    }

    // The branch's items of the products the query names, in the order the
    // whole list has them; none named: all of the branch's.
    void itemsOfNamedProducts_data()
    {
        // Each row gives the number of real products to name and whether an id that does not exist
        // is added to the query.
        QTest::addColumn<int>("named"); // how many held products are named
        QTest::addColumn<bool>("unknownToo");
        QTest::newRow("none named") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << false;
        QTest::newRow("two and one unknown") << 2 << true;
        QTest::newRow("only an unknown one") << 0 << true;
    }
    void itemsOfNamedProducts()
    {
        QFETCH(int, named);
        QFETCH(bool, unknownToo);
        const bj::value all = m_service->get("/stock/items?branchId=br-accra", m_admin).json();
        std::vector<std::string> products;
        for (const bj::value &v : all.as_array()) {
            const std::string id = textOf(v.as_object().at("productId"));
            // Only the last id picked is compared, which skips neighbouring rows of one product,
            // such as its variants.
            if (int(products.size()) < named && (products.empty() || products.back() != id))
                products.push_back(id);
        }
        // Fails when the branch holds too few products, as the row would then test less than its
        // name says.
        QCOMPARE(int(products.size()), named);
        std::string query = "/stock/items?branchId=br-accra";
        // The parameter is repeated once per product, not joined into one list.
        for (const std::string &id : products)
            query += "&productId=" + id;
        if (unknownToo)
            query += "&productId=no-such-product";
        std::vector<std::string> expected;
        for (const bj::value &v : all.as_array()) {
            const std::string id = textOf(v.as_object().at("productId"));
            // Everything is expected only when the query names nothing at all. In the row "only an
            // unknown one" `products` is empty too, but the expected list stays empty: an unknown
            // id must not count as no filter.
            if ((named == 0 && !unknownToo) ||
                std::find(products.begin(), products.end(), id) != products.end())
                expected.push_back(textOf(v.as_object().at("id")));
        }
        std::vector<std::string> got;
        const bj::value answered = m_service->get(query, m_admin).json();
        for (const bj::value &v : answered.as_array())
            got.push_back(textOf(v.as_object().at("id")));
        // Comparing the vectors checks the order as well as the ids.
        QCOMPARE(got, expected);
    }

    void movementsThatCannotBeAreRefused_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("status");
        // Each row breaks a single rule and is otherwise acceptable, so the 400 can be put down to
        // that rule. "P" stands for a real product, filled in by the test function, because the
        // data function does not look one up.
        QTest::newRow("no clientUuid") << R"({"toBranchId":"br-kumasi","productId":"P","quantity":1})" << 400;
        QTest::newRow("unknown destination")
            << R"({"toBranchId":"nowhere","productId":"P","quantity":1,"clientUuid":"m-2"})" << 400;
        QTest::newRow("unknown source")
            << R"({"fromBranchId":"nowhere","toBranchId":"br-kumasi","productId":"P","quantity":1,"clientUuid":"m-3"})"
            << 400;
        QTest::newRow("quantity 0")
            << R"({"toBranchId":"br-kumasi","productId":"P","quantity":0,"clientUuid":"m-4"})" << 400;
        QTest::newRow("unknown product")
            << R"({"toBranchId":"br-kumasi","productId":"none","quantity":1,"clientUuid":"m-5"})" << 400;
        QTest::newRow("to the branch it comes from")
            << R"({"fromBranchId":"br-accra","toBranchId":"br-accra","productId":"P","quantity":1,"clientUuid":"m-6"})"
            << 400;
    }
    void movementsThatCannotBeAreRefused()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        const std::string product = heldProduct();
        std::string text = body.toStdString();
        // The quotes are part of the search, so the P inside a key such as "productId" is not hit;
        // 3 is the length of the quoted letter. The row with "none" has no "P" and is sent as it
        // stands.
        if (const size_t at = text.find("\"P\""); at != std::string::npos)
            text.replace(at, 3, "\"" + product + "\"");
        QCOMPARE(m_service->send("POST", "/stock/movements", bj::parse(text), m_admin).status, status);
    }

    void locationsAreSavedWithTrimmedTextsAndUniqueCodes()
    {
        const Answer made = m_service->send(
            "POST", "/branches",
            bj::object{
                {"name", " Tema Warehouse "}, {"code", " WH1 "}, {"isWarehouse", true}, {"address", ""}},
            m_admin);
        QCOMPARE(made.status, 201);
        const bj::object b = made.json().as_object();
        QCOMPARE(textOf(b.at("name")), std::string("Tema Warehouse"));
        QCOMPARE(textOf(b.at("code")), std::string("WH1"));
        // An empty address is kept as null, not as an empty text.
        QVERIFY(b.at("address").is_null());
        QVERIFY(b.at("isWarehouse").as_bool());

        // Differs from the stored "WH1" only in case, so codes are compared without regard to
        // case.
        const bj::object clash{{"name", "Other"}, {"code", "wh1"}, {"isWarehouse", false}, {"address", ""}};
        QCOMPARE(m_service->send("POST", "/branches", clash, m_admin).status, 409);
        // The same clashing body gets 403 from the cashier, so the missing right is reported
        // before the clash.
        QCOMPARE(m_service->send("POST", "/branches", clash, m_token).status, 403);
        // Nothing is left of the name once it is trimmed, which makes it a missing name.
        const bj::object blank{{"name", "  "}, {"code", "X9"}, {"isWarehouse", false}, {"address", ""}};
        QCOMPARE(m_service->send("POST", "/branches", blank, m_admin).status, 400);

        const std::string id = textOf(b.at("id"));
        // Sends the location's own code again, which must not count as a clash with itself.
        const bj::object edit{
            {"name", "Tema Depot"}, {"code", "WH1"}, {"isWarehouse", true}, {"address", " Tema "}};
        QCOMPARE(m_service->send("PUT", "/branches/" + id, edit, m_admin).status, 200);
        // Another location's code is refused on an edit too.
        const bj::object steal{
            {"name", "Tema Depot"}, {"code", "ACC"}, {"isWarehouse", true}, {"address", ""}};
        QCOMPARE(m_service->send("PUT", "/branches/" + id, steal, m_admin).status, 409);
        // The refused edit had the same name but an empty address, so finding "Tema" shows that
        // none of it was saved. The count of 1 shows that the PUT changed the row and added no
        // second one.
        int named = 0;
        const bj::value branches = m_service->get("/branches", m_admin).json();
        for (const bj::value &v : branches.as_array()) {
            const bj::object &o = v.as_object();
            if (textOf(o.at("id")) == id) {
                ++named;
                QCOMPARE(textOf(o.at("name")), std::string("Tema Depot"));
                QCOMPARE(textOf(o.at("address")), std::string("Tema"));
            }
        }
        QCOMPARE(named, 1);
    }

    void aPriceListIsPreviewedAndSentOnce()
    {
        // The preview's number of recipients is kept, because the send below has to reach exactly
        // that many.
        const Answer preview =
            m_service->get("/pricing-notify/preview?pricingCategoryId=pc-wholesale", m_admin);
        QCOMPARE(preview.status, 200);
        const bj::object p = preview.json().as_object();
        QVERIFY(numberOf(p.at("recipients")) >= 1);
        QVERIFY(numberOf(p.at("items")) >= 1);
        QVERIFY(textOf(p.at("message")).find("Wholesale") != std::string::npos);
        QCOMPARE(m_service->get("/pricing-notify/preview?pricingCategoryId=none", m_admin).status, 400);

        const bj::object body{{"pricingCategoryId", "pc-wholesale"},
                              {"clientUuid", "c7d1d9e2-5b7a-4f7e-8f38-1f1f0a0b0c01"}};
        const Answer sent = m_service->send("POST", "/pricing-notify/send", body, m_admin);
        QCOMPARE(sent.status, 201);
        QCOMPARE(numberOf(sent.json().as_object().at("sent")), numberOf(p.at("recipients")));
        // A retry after a lost answer is answered with the first send; nothing goes out again.
        const Answer retry = m_service->send("POST", "/pricing-notify/send", body, m_admin);
        QCOMPARE(retry.status, 200);
        // The same id shows that the retry was given the first send's record.
        QCOMPARE(textOf(retry.json().as_object().at("id")), textOf(sent.json().as_object().at("id")));
        // A new clientUuid makes this a send of its own, so the 403 comes from the cashier's
        // missing right and not from a repeat.
        const bj::object other{{"pricingCategoryId", "pc-wholesale"},
                               {"clientUuid", "c7d1d9e2-5b7a-4f7e-8f38-1f1f0a0b0c02"}};
        QCOMPARE(m_service->send("POST", "/pricing-notify/send", other, m_token).status, 403);
    }
};

// Needs no display: this main sets up a QCoreApplication only. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestStandinStock)
#include "tst_standin_stock.moc"
