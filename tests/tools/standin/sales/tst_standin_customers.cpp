// The stand-in's customer book: the demo customers and tiers, a customer
// created and updated as the form sends it, and the refusals a form must
// show (field errors for the name and the e-mail, an unknown tier, a missing
// customer).
#include "standin_case.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTest>
#include <algorithm>

using namespace tandivo::test;
namespace bj = boost::json;

// Lets a JSON object be a column in refuses_data() and be read back by QFETCH. It has to stand at
// global scope, ahead of the first use of the type as a column.
Q_DECLARE_METATYPE(bj::object)

namespace {

// Builds the full set of fields; only the name, e-mail and tier vary between cases. A nullptr tier
// becomes JSON null, meaning no tier. The city carries spaces on purpose, so that
// createsAndUpdates() can see them trimmed.
bj::object form(std::string name, std::string email, bj::value tier)
{
    return bj::object{{"name", name},         {"type", "Company"},
                      {"companyName", ""},    {"phone", "024 111"},
                      {"mobile", ""},         {"whatsappNumber", "024 111"},
                      {"email", email},       {"website", ""},
                      {"address", ""},        {"city", " Tema "},
                      {"region", ""},         {"country", "Ghana"},
                      {"taxId", ""},          {"notes", ""},
                      {"creditLimit", 250.5}, {"pricingCategoryId", std::move(tier)}};
}

} // namespace

class TestStandinCustomers : public StandinCase
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheDemoBook()
    {
        const Answer customers = m_service->get("/customers", m_token);
        QCOMPARE(customers.status, 200);
        QVERIFY(customers.json().as_array().size() >= 5);
        const Answer tiers = m_service->get("/pricing-categories", m_token);
        QCOMPARE(tiers.status, 200);
        QVERIFY(!tiers.json().as_array().empty());
        // The same path without a token is refused, so the book is readable only when signed in.
        QCOMPARE(m_service->get("/customers").status, 401);
    }

    void createsAndUpdates()
    {
        // Takes a tier id from the service itself rather than a fixed one. The text is copied into
        // a string here because the parsed answer is gone at the end of the statement.
        const std::string tier(m_service->get("/pricing-categories", m_token)
                                   .json()
                                   .as_array()[0]
                                   .as_object()
                                   .at("id")
                                   .as_string());
        const Answer made =
            m_service->send("POST", "/customers", form("Acme", "sales@acme.co", nullptr), m_token);
        QCOMPARE(made.status, 201);
        const bj::object c = made.json().as_object();
        const std::string id(c.at("id").as_string());
        // Sent as " Tema ", so this holds only if the service trims before it stores.
        QCOMPARE(c.at("city").as_string(), "Tema");
        QCOMPARE(c.at("creditLimit").to_number<double>(), 250.5);
        QVERIFY(c.at("pricingCategoryId").is_null());

        // The update sends the whole form again, now with a real tier and an empty e-mail. The 200
        // shows that an e-mail may be left out, while a malformed one is refused in
        // refuses_data().
        const Answer changed =
            m_service->send("PUT", "/customers/" + id, form("Acme Ltd", "", bj::value(tier)), m_token);
        QCOMPARE(changed.status, 200);
        QCOMPARE(changed.json().as_object().at("pricingCategoryId").as_string(), tier);
        const bj::array all = m_service->get("/customers", m_token).json().as_array();
        const auto it = std::find_if(all.begin(), all.end(), [&](const bj::value &v) {
            return v.as_object().at("id").as_string() == id;
        });
        QVERIFY(it != all.end());
        QCOMPARE(it->as_object().at("name").as_string(), "Acme Ltd");
        // A distance of 1 to the end means the last element. No other customer may be added
        // between the POST and this check.
        QCOMPARE(std::distance(it, all.end()), 1); // still in its place, the newest
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bj::object>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        // Two spaces rather than an empty string, so a name of blanks alone must count as missing.
        QTest::newRow("blank name") << "POST"
                                    << "/customers" << form("  ", "", nullptr) << 422
                                    << R"({"error":{"fieldErrors":{"name":["Give the customer a name."]}}})";
        QTest::newRow("bad e-mail")
            << "POST"
            << "/customers" << form("Ama", "ama@example", nullptr) << 422
            << R"({"error":{"fieldErrors":{"email":["Enter a valid email address."]}}})";
        // An unknown tier gives a plain error with 400, not the 422 with fieldErrors that the name
        // and e-mail get.
        QTest::newRow("unknown tier")
            << "POST"
            << "/customers" << form("Ama", "", "t-none") << 400 << R"({"error":"No such price tier."})";
        // The form itself would be accepted, which leaves the id in the path as the only cause of
        // the 404.
        QTest::newRow("missing customer")
            << "PUT"
            << "/customers/nobody" << form("Ama", "", nullptr) << 404 << R"({"error":"Not found."})";
    }
    void refuses()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bj::object, body);
        QFETCH(int, status);
        QFETCH(QString, answer);
        const Answer a = m_service->send(method.toStdString(), path.toStdString(), body, m_token);
        QCOMPARE(a.status, status);
        // Compares the raw body text, so key order and spacing in the answer matter as well as the
        // wording.
        QCOMPARE(QString::fromStdString(a.body), answer);
    }
};

QTEST_GUILESS_MAIN(TestStandinCustomers)
#include "tst_standin_customers.moc"
