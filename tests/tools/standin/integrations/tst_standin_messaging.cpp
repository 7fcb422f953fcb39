// The stand-in service keeps the WhatsApp messages and e-mails it is asked to
// send, and refuses what no real service could send.
#include "standin_process.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <QTemporaryDir>
#include <QTest>

using namespace tandivo::test;
namespace bj = boost::json;

Q_DECLARE_METATYPE(bj::object)

class TestStandinMessaging : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;
    std::string m_cashier;

    // Returned by value, because the answer it is taken from ends with this expression. It throws
    // if the answer is not a list.
    bj::array sent() const { return m_service->get("/messaging/sent", m_cashier).json().as_array(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        m_cashier = m_service->signIn(kDemoCashier);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void keepsWhatItWasAskedToSend()
    {
        const size_t before = sent().size();
        // The spaces around the number must be gone from the kept entry, while the body's
        // ampersand, angle brackets and line break must come back unescaped.
        const Answer whatsapp =
            m_service->send("POST", "/messaging/whatsapp",
                            bj::object{{"to", " +233 24 123 4567 "}, {"body", "Hi & bye\n<ok>"}}, m_cashier);
        QCOMPARE(whatsapp.status, 200);
        QCOMPARE(whatsapp.json().as_object().at("status").as_string(), "sent");
        const Answer email = m_service->send(
            "POST", "/messaging/email",
            bj::object{
                {"to", "ama@example.com"}, {"subject", "Invoice"}, {"html", "<p>x</p>"}, {"text", "x"}},
            m_cashier);
        QCOMPARE(email.status, 200);

        const bj::array all = sent();
        QCOMPARE(all.size(), before + 2);
        // New entries go to the end in the order they were sent: with 4 kept before, the WhatsApp
        // message is at index 4 and the e-mail at 5.
        const bj::object &w = all[before].as_object();
        QCOMPARE(w.at("channel").as_string(), "whatsapp");
        QCOMPARE(w.at("to").as_string(), "+233 24 123 4567");
        QCOMPARE(w.at("body").as_string(), "Hi & bye\n<ok>");
        // The id answered to the sender is the one kept, so a caller can find its own message in
        // the list.
        QCOMPARE(w.at("id").as_string(), whatsapp.json().as_object().at("id").as_string());
        QVERIFY(!w.at("sentBy").as_string().empty());
        const bj::object &e = all[before + 1].as_object();
        QCOMPARE(e.at("channel").as_string(), "email");
        QCOMPARE(e.at("subject").as_string(), "Invoice");
        QCOMPARE(e.at("html").as_string(), "<p>x</p>");
        QCOMPARE(e.at("text").as_string(), "x");
    }

    void refusesWhatCannotBeSent_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bj::object>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("no phone") << "/messaging/whatsapp" << bj::object{{"to", "  "}, {"body", "x"}}
                                  << "\"to\" must be a phone number.";
        // Four digits are too few, even though a number with separators is accepted elsewhere in
        // this test.
        QTest::newRow("short phone") << "/messaging/whatsapp" << bj::object{{"to", "12-34"}, {"body", "x"}}
                                     << "\"to\" must be a phone number.";
        // A body of nothing but white space counts as empty.
        QTest::newRow("empty message")
            << "/messaging/whatsapp" << bj::object{{"to", "0241234567"}, {"body", " \n"}}
            << "The message is empty.";
        QTest::newRow("number as body")
            << "/messaging/whatsapp" << bj::object{{"to", "0241234567"}, {"body", 5}}
            << "\"body\" must be text.";
        QTest::newRow("no address") << "/messaging/email" << bj::object{{"to", "ama"}, {"text", "x"}}
                                    << "\"to\" must be one e-mail address.";
        // A list of addresses is refused whole; the first one is not picked out of it.
        QTest::newRow("two addresses")
            << "/messaging/email" << bj::object{{"to", "a@b.c, d@e.f"}, {"text", "x"}}
            << "\"to\" must be one e-mail address.";
        // A subject alone is not enough: this body has neither html nor text.
        QTest::newRow("nothing to say")
            << "/messaging/email" << bj::object{{"to", "a@b.c"}, {"subject", "S"}} << "The e-mail is empty.";
    }
    void refusesWhatCannotBeSent()
    {
        QFETCH(QString, path);
        QFETCH(bj::object, body);
        QFETCH(QString, error);
        // Taken before the post so that the last check shows a refused message was not kept as
        // well.
        const size_t before = sent().size();
        const Answer a = m_service->send("POST", path.toStdString(), body, m_cashier);
        QCOMPARE(a.status, 400);
        QCOMPARE(QString::fromStdString(std::string(a.json().as_object().at("error").as_string())), error);
        QCOMPARE(sent().size(), before);
    }

    void needsASignedInUser()
    {
        // Without a token the answer is 401 even though the body is a valid message, and the list
        // is closed in the same way.
        QCOMPARE(
            m_service->send("POST", "/messaging/whatsapp", bj::object{{"to", "0241234567"}, {"body", "x"}})
                .status,
            401);
        QCOMPARE(m_service->get("/messaging/sent").status, 401);
    }
};

QTEST_GUILESS_MAIN(TestStandinMessaging)
#include "tst_standin_messaging.moc"
