// What the sales list, the document view and customer payments ask of the
// stand-in's recorded documents: the list's search by number or customer and
// by customer id, payments against a balance (refused for closed documents,
// quotations and more than the balance; a queued copy taken once), the
// conversion of a quotation, deletion with a reason, and the e-mailed receipt.
#include "standin_process.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>

#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Keeps the order of the reply, so a caller that compares several numbers has to sort them first.
// at() throws if an entry has no "orderNo".
QStringList numbers(const Answer &a)
{
    QStringList out;
    const bj::value list = a.json();
    for (const bj::value &v : list.as_array())
        out << QString::fromStdString(std::string(v.as_object().at("orderNo").as_string()));
    return out;
}

// The customer and the method are the same in each payment; the tests vary only the document, the
// amount and the UUID that marks a repeat.
bj::object payment(const std::string &orderId, double amount, const std::string &uuid)
{
    return bj::object{{"salesOrderId", orderId},
                      {"customerId", "cust-003"},
                      {"amount", amount},
                      {"method", "cash"},
                      {"clientUuid", uuid}};
}

// For refused requests only: at() throws when the reply has no "error" member.
std::string errorOf(const Answer &a)
{
    return std::string(a.json().as_object().at("error").as_string());
}

} // namespace

// The tests share one service and change its demo documents, and Qt Test runs the slots in the
// order they are declared. That order matters: the payment rows need so-q1 while it is still a
// quotation, and convertsAQuotationOnce later turns it into an invoice. Move a test, or reuse a
// document id, only after checking what the earlier ones leave behind.
class TestStandinSalesActions : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir, so it is destroyed before the directory it was given is removed.
    std::unique_ptr<StandinProcess> m_service;
    // Two accounts are signed in because deletion depends on the role: the cashier is refused and
    // the admin is not. The other requests that need a sign-in use the cashier.
    std::string m_cashier;
    std::string m_admin;

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_cashier = m_service->signIn(kDemoCashier);
        m_admin = m_service->signIn(kDemoAdmin);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void listsAndSearches()
    {
        const Answer all = m_service->get("/sales-orders", m_cashier);
        QCOMPARE(all.status, 200);
        // A lower bound, so more demo documents can be added without breaking the test.
        QVERIFY(numbers(all).size() >= 8);
        // The search looks at the number and at the customer's name.
        const Answer makola = m_service->get("/sales-orders?search=MAKOLA", m_cashier);
        // The search is sent in capitals and the name is "Makola Traders Ltd", so case must not
        // count.
        QVERIFY(numbers(makola).contains("INV-0001"));
        QVERIFY(numbers(makola).contains("INV-0005"));
        const bj::value found = makola.json();
        // The two checks above show that the right documents are found; this loop shows that no
        // other customer's document comes with them.
        for (const bj::value &v : found.as_array()) {
            const bj::object &o = v.as_object();
            QCOMPARE(o.at("customer").as_object().at("name").as_string(), "Makola Traders Ltd");
        }
        // Part of a number in small letters is enough, and exactly one document may match.
        QCOMPARE(numbers(m_service->get("/sales-orders?search=lay-0", m_cashier)), QStringList{"LAY-0001"});
        QStringList forYaw = numbers(m_service->get("/sales-orders?customerId=cust-004", m_cashier));
        // Sorted because this test does not lay down the order of the list.
        forYaw.sort();
        QCOMPARE(forYaw, (QStringList{"INV-0004", "LAY-0001"}));
        const Answer one = m_service->get("/sales-orders/so-i1", m_cashier);
        QCOMPARE(one.status, 200);
        QCOMPARE(one.json().as_object().at("orderNo").as_string(), "INV-0001");
        // No token is passed, so the list is refused with 401.
        QCOMPARE(m_service->get("/sales-orders").status, 401);
    }

    // 409 is expected where the state or kind of the document rules out a payment, and 400 where
    // the document could take one but the amount is wrong.
    void paymentsAgainstTheBalance_data()
    {
        QTest::addColumn<std::string>("order");
        QTest::addColumn<double>("amount");
        QTest::addColumn<int>("status");
        QTest::addColumn<std::string>("error");
        // The texts are wrapped in std::string because Qt Test stores a plain literal as a
        // QString, which would not match the type of the column.
        QTest::newRow("cancelled") << std::string("so-i4") << 10.0 << 409
                                   << std::string("This document is closed: it takes no payment.");
        QTest::newRow("corrected") << std::string("so-i5") << 10.0 << 409
                                   << std::string("This document is closed: it takes no payment.");
        QTest::newRow("quotation") << std::string("so-q1") << 10.0 << 409
                                   << std::string("A quotation takes no payment.");
        QTest::newRow("more than the balance")
            << std::string("so-l1") << 99999.0 << 400 << std::string("The amount is more than the balance.");
        QTest::newRow("nothing") << std::string("so-l1") << 0.0 << 400
                                 << std::string("The amount must be greater than 0.");
    }
    void paymentsAgainstTheBalance()
    {
        QFETCH(std::string, order);
        QFETCH(double, amount);
        QFETCH(int, status);
        QFETCH(std::string, error);
        // Both so-l1 rows send the UUID "u-so-l1". The second still gets its own error, which
        // shows that a refused payment is not remembered under its UUID.
        const Answer a =
            m_service->send("POST", "/payments", payment(order, amount, "u-" + order), m_cashier);
        QCOMPARE(a.status, status);
        QCOMPARE(errorOf(a), error);
    }

    // Pays so-i1 in two parts. It counts on nothing having been paid before and on a total above
    // 100, otherwise the rest to pay would not be more than 0.
    void aPaymentIsTakenOnce()
    {
        const double total = m_service->get("/sales-orders/so-i1", m_cashier)
                                 .json()
                                 .as_object()
                                 .at("total")
                                 .to_number<double>();
        // The first post records the payment and gets 201; the same UUID again gets 200.
        QCOMPARE(m_service->send("POST", "/payments", payment("so-i1", 100, "u-pay-1"), m_cashier).status,
                 201);
        // The queued copy of a post that arrived is not taken again.
        QCOMPARE(m_service->send("POST", "/payments", payment("so-i1", 100, "u-pay-1"), m_cashier).status,
                 200);
        bj::object order = m_service->get("/sales-orders/so-i1", m_cashier).json().as_object();
        // 100 and not 200: the repeat was accepted but not added.
        QCOMPARE(order.at("amountPaid").to_number<double>(), 100.0);
        QCOMPARE(order.at("status").as_string(), "PARTIALLY_PAID");
        // A new UUID, because this is a second payment and not a repeat. The amount is exactly the
        // balance, which is still allowed; only more than the balance is refused.
        QCOMPARE(
            m_service->send("POST", "/payments", payment("so-i1", total - 100, "u-pay-2"), m_cashier).status,
            201);
        order = m_service->get("/sales-orders/so-i1", m_cashier).json().as_object();
        QCOMPARE(order.at("status").as_string(), "PAID");
    }

    // A payment queued offline is added when the upload brings it, once.
    void aQueuedPaymentIsAppliedOnUpload()
    {
        // Read first because the document may already have a payment on it; the test checks the
        // difference and not a fixed sum.
        const double before = m_service->get("/sales-orders/so-l1", m_cashier)
                                  .json()
                                  .as_object()
                                  .at("amountPaid")
                                  .to_number<double>();
        const bj::array upload{
            bj::object{{"entity", "payment"}, {"payload", payment("so-l1", 50, "u-queued-1")}}};
        // Both uploads are answered with 200, so the status cannot show whether the second was
        // skipped. Only the amount can: it must grow by 50 and not by 100.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(m_service->send("POST", "/sync/push", upload, m_cashier).status, 200);
        const double after = m_service->get("/sales-orders/so-l1", m_cashier)
                                 .json()
                                 .as_object()
                                 .at("amountPaid")
                                 .to_number<double>();
        QCOMPARE(after, before + 50);
    }

    void convertsAQuotationOnce()
    {
        const Answer a =
            m_service->send("POST", "/sales-orders/so-q1/convert-to-invoice", bj::object{}, m_cashier);
        QCOMPARE(a.status, 200);
        // Read again under the same id: the quotation itself becomes the invoice, with a new type,
        // a new status and a number of the INV- kind.
        const bj::object order = m_service->get("/sales-orders/so-q1", m_cashier).json().as_object();
        QCOMPARE(order.at("type").as_string(), "INVOICE");
        QCOMPARE(order.at("status").as_string(), "CONFIRMED");
        QVERIFY(order.at("orderNo").as_string().starts_with("INV-"));
        const Answer again =
            m_service->send("POST", "/sales-orders/so-q1/convert-to-invoice", bj::object{}, m_cashier);
        // The document is an INVOICE by now, so the second request meets the rule that only
        // quotations are converted.
        QCOMPARE(again.status, 409);
        QCOMPARE(errorOf(again), "Only a quotation can be converted.");
    }

    // The two refusals come first and the document is read after them; only then is it deleted,
    // since nothing more could be tried on so-i2 afterwards.
    void deletesWithAReason()
    {
        // The reason is long enough, so the 403 is about the user and not about the text.
        const Answer cashier = m_service->send("DELETE", "/sales-orders/so-i2",
                                               bj::object{{"reason", "never issued"}}, m_cashier);
        QCOMPARE(cashier.status, 403);
        // " ab " is two characters without its blanks and is refused, while "abc" below is
        // accepted, so three is the least.
        const Answer shortReason =
            m_service->send("DELETE", "/sales-orders/so-i2", bj::object{{"reason", " ab "}}, m_admin);
        QCOMPARE(shortReason.status, 400);
        // Still there after both refused attempts.
        QCOMPARE(m_service->get("/sales-orders/so-i2", m_cashier).status, 200);
        QCOMPARE(
            m_service->send("DELETE", "/sales-orders/so-i2", bj::object{{"reason", "abc"}}, m_admin).status,
            200);
        // A deleted document can no longer be fetched by its id.
        QCOMPARE(m_service->get("/sales-orders/so-i2", m_cashier).status, 404);
    }

    // Checks only the reply for a well-formed address and for one without an "@", not that a
    // message arrives anywhere.
    void emailsAReceipt()
    {
        QCOMPARE(m_service
                     ->send("POST", "/sales-orders/so-i3/email-receipt", bj::object{{"to", "a@b.example"}},
                            m_cashier)
                     .status,
                 200);
        const Answer bad = m_service->send("POST", "/sales-orders/so-i3/email-receipt",
                                           bj::object{{"to", "nobody"}}, m_cashier);
        QCOMPARE(bad.status, 400);
        QCOMPARE(errorOf(bad), "Enter a valid email address.");
    }
};

// Picks the application class from the Qt modules the test is built with, unlike
// QTEST_GUILESS_MAIN, which takes a QCoreApplication.
QTEST_MAIN(TestStandinSalesActions)
#include "tst_standin_sales_actions.moc"
