// The payment endpoints' requests and answers, against the in-process stand-in.
#include "services/payments/payment_service.h"
#include "services/payments/payment_status.h"

#include "data/local/app_database.h"
#include "data/local/response_cache.h"
#include "data/remote/api_client.h"

#include "payment_desk.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
using namespace std::chrono_literals;

namespace {

// The members are built in the order written and each needs the one before: the client takes the
// server's address, and the service takes the client. Reordering them would use a member before it
// exists.
struct Fixture
{
    StandinServer server;
    ApiClient client{server.baseUrl()};
    PaymentService payments{client};

    // Bounds each call, so a missing answer fails the test instead of blocking it.
    Fixture() { client.setTimeout(3s); }
};

// The description is fixed, which is why every expected body ends with the same text.
PaymentPurpose purpose(std::optional<QString> salesOrderId, std::optional<QString> customerId, double amount)
{
    return {std::move(salesOrderId), std::move(customerId), amount, QStringLiteral("POS Sale")};
}

} // namespace

class TestPaymentService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Keys in the service's order, optional ids left out, amounts in cents.
    void startBodies_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<std::optional<QString>>("salesOrderId");
        QTest::addColumn<std::optional<QString>>("customerId");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        const std::optional<QString> none;
        const std::optional<QString> so = QStringLiteral("so-9");
        const std::optional<QString> cu = QStringLiteral("cu/1");
        QTest::newRow("checkout, both ids")
            << "checkout" << so << cu << 12.5 << "/hubtel/checkout"
            << R"({"salesOrderId":"so-9","customerId":"cu/1","amount":12.5,"description":"POS Sale"})";
        // 19.999 is rounded to whole cents and sent as 20.0. It stays a decimal number in the
        // JSON, not the integer 20.
        QTest::newRow("checkout, no ids") << "checkout" << none << none << 19.999 << "/hubtel/checkout"
                                          << R"({"amount":20.0,"description":"POS Sale"})";
        // An id that is present but empty is treated like an absent one, so no empty id reaches
        // the server.
        QTest::newRow("checkout, empty ids are none")
            << "checkout" << std::optional<QString>(QString()) << std::optional<QString>(QString()) << 3.0
            << "/hubtel/checkout"
            << R"({"amount":3.0,"description":"POS Sale"})";
        // The phone number goes out as it was typed, spaces included.
        QTest::newRow("momo")
            << "momo" << none << cu << 7.25 << "/hubtel/momo"
            << R"({"customerId":"cu/1","amount":7.25,"customerName":"Ama","customerMsisdn":"024 123 4567",)"
               R"("channel":"vodafone-gh","description":"POS Sale"})";
        // 0.1 + 0.2 is 0.30000000000000004 as a double, and the rounding to cents makes it 0.3.
        // The empty phone number is still sent, unlike an empty id.
        QTest::newRow("expresspay")
            << "expresspay" << so << none << 0.1 + 0.2 << "/expresspay/initiate"
            << R"({"salesOrderId":"so-9","amount":0.3,"email":"ama@example.com","firstname":"Customer",)"
               R"("lastname":".","phonenumber":"","description":"POS Sale"})";
    }

    // One body serves three endpoints; the kind column picks the call, and any kind but the first
    // two means the third.
    void startBodies()
    {
        QFETCH(QString, kind);
        QFETCH(std::optional<QString>, salesOrderId);
        QFETCH(std::optional<QString>, customerId);
        QFETCH(double, amount);
        QFETCH(QString, path);
        QFETCH(QString, body);
        PaymentDesk desk; // outlives the fixture's server
        Fixture f;
        // The answers must be in place before the first request is made.
        desk.install(f.server);
        const PaymentPurpose p = purpose(salesOrderId, customerId, amount);
        if (kind == QLatin1String("checkout"))
            wait(f.payments.startHubtelCheckout({p}));
        else if (kind == QLatin1String("momo"))
            wait(f.payments.startHubtelMomo(
                {p, QStringLiteral("Ama"), QStringLiteral("024 123 4567"), QStringLiteral("vodafone-gh")}));
        else
            wait(f.payments.startExpresspay({p, QStringLiteral("ama@example.com"), QStringLiteral("Customer"),
                                             QStringLiteral("."), QString()}));
        const std::vector<RecordedRequest> sent = f.server.requestsTo("POST", path.toStdString());
        // Asking by path also proves that the request went to the right endpoint, and that it was
        // sent once: a repeated start could charge a customer twice.
        QCOMPARE(sent.size(), size_t(1));
        // The bodies are compared as text, so the order of the keys and the way numbers are
        // written count too.
        QCOMPARE(QString::fromStdString(sent[0].body), body);
    }

    // The answer is read leniently. A member that is missing or null becomes an empty text, and an
    // answer of the wrong shape gives an intent with all three texts empty instead of an error.
    void intentMembersAreTakenAsText_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("intentId");
        QTest::addColumn<QString>("checkoutUrl");
        QTest::addColumn<QString>("status");
        QTest::newRow("texts")
            << R"({"intentId":"pi-1","checkoutUrl":"https://pay.example/c/1","status":"PENDING"})"
            << "pi-1"
            << "https://pay.example/c/1"
            << "PENDING";
        // A number is turned into its digits, so 4411 becomes "4411".
        QTest::newRow("a numeric id") << R"({"intentId":4411})"
                                      << "4411"
                                      << ""
                                      << "";
        QTest::newRow("nulls") << R"({"intentId":null,"checkoutUrl":null})"
                               << ""
                               << ""
                               << "";
        QTest::newRow("not an object") << R"(["pi-1"])"
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("empty body") << ""
                                    << ""
                                    << ""
                                    << "";
    }

    void intentMembersAreTakenAsText()
    {
        QFETCH(QString, answer);
        Fixture f;
        // An empty cell means a 200 without any body, which is not the same as a JSON answer.
        f.server.reply("POST", "/hubtel/checkout",
                       answer.isEmpty() ? Reply::empty(200) : Reply::json(answer.toStdString()));
        // Both ids are absent here; only the answer matters to this test.
        const PaymentIntent intent = wait(f.payments.startHubtelCheckout({purpose({}, {}, 1)}));
        QTEST(intent.intentId, "intentId");
        QTEST(intent.checkoutUrl, "checkoutUrl");
        QTEST(intent.status, "status");
    }

    // A start the server refuses must throw, and the exception must bring the server's own words
    // to the caller.
    void aRefusedStartReachesTheCaller()
    {
        Fixture f;
        f.server.reply("POST", "/expresspay/initiate", Reply::json(R"({"error":"Amount too small"})", 422));
        // Only the purpose is given; the customer's details keep their defaults.
        const std::exception_ptr e = failureOf(f.payments.startExpresspay({purpose({}, {}, 0.01)}));
        // Checked before the rethrow, because rethrowing a null exception pointer is undefined
        // behaviour.
        QVERIFY(e);
        try {
            std::rethrow_exception(e);
        } catch (const ApiException &refusal) {
            // The text comes from the "error" member of the answer, not from the status 422.
            QCOMPARE(refusal.friendlyMessage(), QStringLiteral("Amount too small"));
        } catch (...) {
            // Another kind of exception, such as one for a lost connection, is reported as a
            // failure here and does not escape the test function.
            QFAIL("not a refusal");
        }
    }

    // Both providers must behave alike, each on its own path.
    void statusAsksAboutTheIntent_data()
    {
        QTest::addColumn<bool>("hubtel");
        QTest::newRow("hubtel") << true;
        QTest::newRow("expresspay") << false;
    }

    void statusAsksAboutTheIntent()
    {
        QFETCH(bool, hubtel);
        Fixture f;
        const std::string path = hubtel ? "/hubtel/status" : "/expresspay/status";
        // The second member shows that only the status is taken from the answer.
        f.server.reply("GET", path, Reply::json(R"({"status":"DECLINED","reason":"x"})"));
        // Written into the address as it stands, this id would split at the ampersand into
        // intentId "pi 7" and a second parameter x with the value 1.
        const QString id = QStringLiteral("pi 7&x=1");
        // Only the chosen side of the conditional is evaluated, so one request is sent.
        const QString status = wait(hubtel ? f.payments.hubtelStatus(id) : f.payments.expresspayStatus(id));
        QCOMPARE(status, QStringLiteral("DECLINED"));
        QCOMPARE(paymentStatusOf(status), PaymentStatus::declined);
        const std::vector<RecordedRequest> asked = f.server.requestsTo("GET", path);
        QCOMPARE(asked.size(), size_t(1));
        // One query value, encoded: the id cannot add a parameter.
        QCOMPARE(asked[0].params.size(), size_t(1));
        QCOMPARE(QString::fromStdString(asked[0].param("intentId")), id);
    }

    // Only the exact upper-case words settle a payment. Anything else reads as pending, so an
    // unknown word neither confirms a payment nor gives it up.
    void statusWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PaymentStatus>("status");
        QTest::newRow("approved") << "APPROVED" << PaymentStatus::approved;
        QTest::newRow("declined") << "DECLINED" << PaymentStatus::declined;
        QTest::newRow("error") << "ERROR" << PaymentStatus::error;
        QTest::newRow("pending") << "PENDING" << PaymentStatus::pending;
        // Case matters: "approved" must not pass for an approval.
        QTest::newRow("lower case is no verdict") << "approved" << PaymentStatus::pending;
        QTest::newRow("empty") << "" << PaymentStatus::pending;
        QTest::newRow("unknown") << "PROCESSING" << PaymentStatus::pending;
    }

    void statusWords()
    {
        QFETCH(QString, text);
        QTEST(paymentStatusOf(text), "status");
    }

    // A saved "APPROVED" served while the line is down would take a payment
    // that nobody confirmed: a status is never read from the cache.
    void aStatusIsNeverServedFromTheCache()
    {
        TestHome home;
        Fixture f;
        db::AppDatabase database{db::openConnection()};
        db::ResponseCache cache{database, 400};
        // With a cache attached, the first answer could be saved, and the failing call further
        // down could be served from it.
        f.client.setCache(&cache);
        f.server.reply("GET", "/hubtel/status", Reply::json(R"({"status":"APPROVED"})"));
        QCOMPARE(wait(f.payments.hubtelStatus(QStringLiteral("pi-1"))), QStringLiteral("APPROVED"));
        // Waits until the client has nothing left to do, so that a save still under way could not
        // finish after the line goes down and hide the fault.
        QTRY_COMPARE(f.client.unfinished(), 0);
        // From here on the same request loses its connection instead of getting an answer.
        f.server.reply("GET", "/hubtel/status", Reply::drop());
        // The id is the same as before, so a saved answer would fit. The call has to fail all the
        // same.
        QVERIFY(failureOf(f.payments.hubtelStatus(QStringLiteral("pi-1"))));
    }

    // A missing or null provider gives no value, and so does an answer that is not an object. The
    // service adds no default of its own; PayGateway does that.
    void providerIsReadAsText_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::optional<QString>>("provider");
        QTest::newRow("hubtel") << R"({"provider":"hubtel"})"
                                << std::optional<QString>(QStringLiteral("hubtel"));
        QTest::newRow("missing") << R"({"active":true})" << std::optional<QString>();
        QTest::newRow("null") << R"({"provider":null})" << std::optional<QString>();
        // The whole answer is a JSON text that happens to spell a provider's name, yet it is not
        // taken for one.
        QTest::newRow("not an object") << R"("hubtel")" << std::optional<QString>();
    }

    void providerIsReadAsText()
    {
        QFETCH(QString, answer);
        Fixture f;
        f.server.reply("GET", "/payment-config/provider", Reply::json(answer.toStdString()));
        // The column holds an optional, so no value and an empty text would not compare equal.
        QTEST(wait(f.payments.provider()), "provider");
    }
};

QTEST_GUILESS_MAIN(TestPaymentService)
#include "tst_payment_service.moc"
