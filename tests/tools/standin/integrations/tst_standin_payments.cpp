// The stand-in's payment endpoints as the demo and end-to-end tests drive
// them: the scripted outcomes, the provider, the checkout page.
#include "standin_process.h"

#include "core/json.h"

#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

const bj::object kCheckout{{"amount", 12.5}, {"description", "POS Sale"}};
// The number is written with spaces and must still be accepted: the tests that post this body get
// a payment started from it.
const bj::object kMomo{{"amount", 5},
                       {"customerName", "Ama"},
                       {"customerMsisdn", "024 123 4567"},
                       {"channel", "mtn-gh"},
                       {"description", "POS Sale"}};

// Gives an empty string when the body is not an object, the key is missing or its value is not a
// string, so a wrong answer shows up as a failed comparison. The parsed value is kept in a local
// because the pointer looks into it.
std::string member(const Answer &a, const char *key)
{
    const bj::value v = a.json();
    const bj::value *m = v.is_object() ? v.as_object().if_contains(key) : nullptr;
    return m && m->is_string() ? std::string(m->get_string()) : std::string();
}

} // namespace

class TestStandinPayments : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_token;

    // Returns the whole answer so that the caller can check the script was taken; a script that is
    // refused would leave the test running on the former one.
    Answer script(const bj::object &body) const
    {
        return m_service->send("PUT", "/standin/payments", body, m_token);
    }

    std::vector<std::string> statuses(const std::string &provider, const std::string &id, int n) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i)
            out.push_back(
                member(m_service->get("/" + provider + "/status?intentId=" + id, m_token), "status"));
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_token = m_service->signIn(kDemoCashier);
    }

    void theDemoDefault()
    {
        const Answer provider = m_service->get("/payment-config/provider", m_token);
        QCOMPARE(provider.status, 200);
        QCOMPARE(member(provider, "provider"), std::string("hubtel"));
        const Answer started = m_service->send("POST", "/hubtel/checkout", kCheckout, m_token);
        QCOMPARE(started.status, 200);
        const std::string id = member(started, "intentId");
        // Unscripted, a payment is pending for two requests and approved from the third on; the
        // fourth shows that the result stays.
        QCOMPARE(statuses("hubtel", id, 4),
                 (std::vector<std::string>{"PENDING", "PENDING", "APPROVED", "APPROVED"}));

        // The checkout address is the stand-in's own page, on loopback.
        const std::string url = member(started, "checkoutUrl");
        QVERIFY2(url.rfind("http://127.0.0.1:", 0) == 0, url.c_str());
        const std::string path = url.substr(url.find('/', 7));
        // Fetched without a token, so the page must open for someone who is not signed in.
        const Answer page = m_service->get(path);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.find("Stand-in checkout") != std::string::npos);
        QCOMPARE(m_service->get("/standin/checkout/pi-none").status, 404);
    }

    void scriptedOutcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("last");
        QTest::newRow("declined") << "declined"
                                  << "DECLINED";
        QTest::newRow("error") << "error"
                               << "ERROR";
        QTest::newRow("approved") << "approved"
                                  << "APPROVED";
    }

    void scriptedOutcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, last);
        // One pending answer, then the outcome of the row.
        QCOMPARE(script({{"pending", 1}, {"outcome", outcome.toStdString()}}).status, 200);
        const Answer started = m_service->send("POST", "/hubtel/momo", kMomo, m_token);
        QCOMPARE(started.status, 200);
        // The answer to the start does not use up the scripted pending one: the first status
        // request below still gets PENDING.
        QCOMPARE(member(started, "status"), std::string("PENDING"));
        const std::string id = member(started, "intentId");
        QCOMPARE(statuses("hubtel", id, 2), (std::vector<std::string>{"PENDING", last.toStdString()}));
        // A script holds for payments started after it.
        QCOMPARE(script({{"pending", 0}, {"outcome", "approved"}}).status, 200);
        // The payment keeps the outcome it was started with. The declined and error rows show
        // this, as the new script would have given APPROVED.
        QCOMPARE(statuses("hubtel", id, 1), (std::vector<std::string>{last.toStdString()}));
    }

    void providerAndPromptAtOnce()
    {
        // A null provider clears the choice, and the provider request then answers an empty object
        // rather than an error.
        QCOMPARE(script({{"provider", nullptr}}).status, 200);
        const Answer none = m_service->get("/payment-config/provider", m_token);
        QVERIFY(none.json().as_object().empty());
        QCOMPARE(script({{"provider", "expresspay"}, {"pending", 0}, {"momoAtOnce", true}}).status, 200);
        QCOMPARE(member(m_service->get("/payment-config/provider", m_token), "provider"),
                 std::string("expresspay"));
        // With momoAtOnce the answer to the start is already the final one, so no status request
        // is needed.
        QCOMPARE(member(m_service->send("POST", "/hubtel/momo", kMomo, m_token), "status"),
                 std::string("APPROVED"));
        // An empty phone number and a lone dot as last name must be accepted here.
        const bj::object pay{{"amount", 3.5},   {"email", "ama@example.com"}, {"firstname", "Customer"},
                             {"lastname", "."}, {"phonenumber", ""},          {"description", "INV-1"}};
        const Answer started = m_service->send("POST", "/expresspay/initiate", pay, m_token);
        QCOMPARE(started.status, 200);
        // With "pending" at 0 the very first status request gets the outcome.
        QCOMPARE(statuses("expresspay", member(started, "intentId"), 1),
                 (std::vector<std::string>{"APPROVED"}));
        // Put back because the script outlives this test in the shared process.
        QCOMPARE(script({{"provider", "hubtel"}, {"pending", 2}, {"momoAtOnce", false}}).status, 200);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        // Bodies are JSON text, parsed just before sending; an empty one marks a row that is a
        // GET.
        QTest::addColumn<QString>("body");
        QTest::newRow("no amount") << "/hubtel/checkout"
                                   << R"({"description":"x"})";
        QTest::newRow("amount zero") << "/hubtel/checkout"
                                     << R"({"amount":0,"description":"x"})";
        QTest::newRow("short number")
            << "/hubtel/momo"
            << R"({"amount":1,"customerName":"A","customerMsisdn":"0241234","channel":"mtn-gh","description":"x"})";
        QTest::newRow("unknown network")
            << "/hubtel/momo"
            << R"({"amount":1,"customerName":"A","customerMsisdn":"0241234567","channel":"mpesa","description":"x"})";
        QTest::newRow("e-mail without @")
            << "/expresspay/initiate"
            << R"({"amount":1,"email":"ama","firstname":"A","lastname":".","phonenumber":"","description":"x"})";
        // A well-formed request for a payment that was never started.
        QTest::newRow("unknown intent") << "/hubtel/status?intentId=pi-0"
                                        << "";
        QTest::newRow("bad script") << "/standin/payments"
                                    << R"({"outcome":"maybe"})";
    }

    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(QString, body);
        const std::string p = path.toStdString();
        // The row's data chooses the method: GET for an empty body, PUT for the script's path,
        // POST for the rest.
        const Answer a = body.isEmpty() ? m_service->get(p, m_token)
                         : p == "/standin/payments"
                             ? m_service->send("PUT", p, tandivo::json::parse(body.toStdString()), m_token)
                             : m_service->send("POST", p, tandivo::json::parse(body.toStdString()), m_token);
        // Either status will do, as the rows do not say which they expect, but an error text must
        // come with it.
        QVERIFY2(a.status == 400 || a.status == 404, a.body.c_str());
        QVERIFY(!member(a, "error").empty());
        // Without a token even reading the provider is refused.
        QCOMPARE(m_service->get("/payment-config/provider").status, 401);
    }

    // "No answer" ends the status request's connection without a byte.
    void noAnswer()
    {
        QCOMPARE(script({{"pending", 1}, {"outcome", "no-answer"}}).status, 200);
        const std::string id =
            member(m_service->send("POST", "/hubtel/checkout", kCheckout, m_token), "intentId");
        // The script's one pending answer comes first, so the silence begins with the second
        // request.
        QCOMPARE(statuses("hubtel", id, 1), (std::vector<std::string>{"PENDING"}));
        // Status 0 stands for a request that got no HTTP answer.
        QCOMPARE(m_service->get("/hubtel/status?intentId=" + id, m_token).status, 0);
        // Asked again, the payment is still silent: the outcome does not wear off after one
        // request.
        QCOMPARE(m_service->get("/hubtel/status?intentId=" + id, m_token).status, 0);
        QCOMPARE(script({{"pending", 2}, {"outcome", "approved"}}).status, 200);
    }
};

QTEST_GUILESS_MAIN(TestStandinPayments)
#include "tst_standin_payments.moc"
