// Sending to customers without the dialogs: the WhatsApp link, the e-mail
// bodies, and the requests with their outcomes against the stand-in service.
#include "core/user_error.h"
#include "features/messaging/message_sending.h"
#include "platform/url_launcher.h"
#include "services/messaging/email_body.h"
#include "services/messaging/messaging_service.h"
#include "services/messaging/whatsapp_link.h"
#include "standin_server.h"
#include "task_wait.h"

#include "data/remote/api_client.h"

#include <boost/json.hpp>

#include <QTest>
#include <QUrlQuery>

using namespace tandivo;
using namespace tandivo::messaging;
using tandivo::test::Reply;
using tandivo::test::wait;
using Kind = SendOutcome::Kind;

// Registers the enum with QMetaType so it can be a column type in whatsappSend_data and be read
// back by QFETCH. The macro specialises a global template, so it has to stand outside every
// namespace.
Q_DECLARE_METATYPE(tandivo::messaging::SendOutcome::Kind)
Q_DECLARE_METATYPE(tandivo::test::Reply)

namespace {

// Fails by throwing instead of returning false. openWhatsApp treats the two differently: a thrown
// UserError adds its text after a colon, while a plain refusal gives the bare sentence.
class ThrowingLauncher final : public platform::UrlLauncher
{
protected:
    bool launch(const QUrl &, Mode) override
    {
        throw UserError(QStringLiteral("No application opens web links."));
    }
};

// Both at() and as_string() throw when the key is missing or holds another type, so a malformed
// body stops the test instead of comparing as an empty string.
std::string text(const boost::json::value &v, const char *key)
{
    return std::string(v.as_object().at(key).as_string());
}

} // namespace

// Runs each test function, and each row of a data table, on a new server, client and service made
// by init(). The link tests work on a host, phone and message and need no request. The send tests
// script a reply, wait for the SendOutcome and then read what the server recorded, so both the
// reported result and the bytes on the wire are checked.
class TestMessageSending : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::StandinServer> m_server;
    // Declared between the server whose address it is given and the service built on it, so
    // implicit destruction runs in the same order as cleanup().
    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<MessagingService> m_service;

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<test::StandinServer>();
        // The server has to exist first, because the client takes its address at construction.
        m_api = std::make_unique<ApiClient>(m_server->baseUrl());
        m_api->setTimeout(std::chrono::milliseconds(2000));
        m_service = std::make_unique<MessagingService>(*m_api);
        // Default answers for both paths. A test that calls reply() again for the same method and
        // path gets its own answer instead, as whatsappSend and the e-mail refusal do.
        m_server->reply("POST", "/messaging/whatsapp", Reply::json(R"({"id":"msg-1","status":"sent"})"));
        m_server->reply("POST", "/messaging/email", Reply::json(R"({"id":"msg-2","status":"sent"})"));
    }
    void cleanup()
    {
        // Takes things down in reverse order of construction, so the service goes before the
        // client it was given by reference.
        m_service.reset();
        m_api.reset();
        m_server.reset();
    }

    void whatsappLink_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("international, spaced")
            << "+233 24 123 4567"
            << "Hello" << QByteArray("https://wa.me/233241234567?text=Hello");
        // The leading zero stays and no country code is put in its place: only the punctuation and
        // the space go.
        QTest::newRow("local, punctuated") << "(024) 123-4567"
                                           << "Hi" << QByteArray("https://wa.me/0241234567?text=Hi");
        // U+0664 is an Arabic-Indic digit, which QChar::isDigit() would accept. Only 0 to 9 may
        // stay, so "02", "555" and "1" join to 025551.
        QTest::newRow("letters and non-ASCII digits dropped")
            << "tel: 02\u0664 555x1"
            << "Hi" << QByteArray("https://wa.me/025551?text=Hi");
        // A missing phone is no error at this level: the link keeps an empty path and is still
        // valid. Asking for a number is left to the caller.
        QTest::newRow("no phone") << ""
                                  << "Hi" << QByteArray("https://wa.me/?text=Hi");
        QTest::newRow("line break and ampersand")
            << "233241234567"
            << "Invoice INV-7\nTotal: GHS 1,250.00 & more"
            << QByteArray("https://wa.me/"
                          "233241234567?text=Invoice%20INV-7%0ATotal%3A%20GHS%201%2C250.00%20%26%20more");
        QTest::newRow("Windows line break") << "1"
                                            << "a\r\nb" << QByteArray("https://wa.me/1?text=a%0D%0Ab");
        // These are the marks that JavaScript's encodeURIComponent also leaves as they are;
        // encoding more of them would change the expected bytes.
        QTest::newRow("characters a component keeps")
            << "1"
            << "A-z_0.9!~*'()" << QByteArray("https://wa.me/1?text=A-z_0.9!~*'()");
        // Characters with a meaning in an address must be encoded, or they would cut the message
        // short or alter it. A bare + may be read as a space, and a bare # would start the
        // fragment.
        QTest::newRow("delimiters of an address")
            << "1"
            << "a+b=c?d#e/f%g;h:i@j$k,l"
            << QByteArray("https://wa.me/1?text=a%2Bb%3Dc%3Fd%23e%2Ff%25g%3Bh%3Ai%40j%24k%2Cl");
        QTest::newRow("Twi") << "1"
                             << "\u0190te s\u025Bn?"
                             << QByteArray("https://wa.me/1?text=%C6%90te%20s%C9%9Bn%3F");
        QTest::newRow("Arabic") << "1"
                                << "\u0645\u0631\u062D\u0628\u0627"
                                << QByteArray("https://wa.me/1?text=%D9%85%D8%B1%D8%AD%D8%A8%D8%A7");
        // The emoji is a surrogate pair in a QString. It has to be encoded as one code point,
        // giving the four bytes F0 9F 91 8D, and not as two separate halves.
        QTest::newRow("Chinese and an emoji")
            << "1"
            << "\u4F60\u597D \U0001F44D"
            << QByteArray("https://wa.me/1?text=%E4%BD%A0%E5%A5%BD%20%F0%9F%91%8D");
        QTest::newRow("empty message") << "1"
                                       << "" << QByteArray("https://wa.me/1?text=");
    }
    void whatsappLink()
    {
        QFETCH(QString, phone);
        QFETCH(QString, message);
        QFETCH(QByteArray, address);
        const QUrl link = messaging::whatsappLink("wa.me", phone, message);
        QVERIFY(link.isValid());
        // Compares the encoded bytes, since the readable forms of a QUrl may show some escapes
        // decoded and hide a difference.
        QCOMPARE(link.toEncoded(), address);

        // What reaches the desktop is the same address, handed to an outside application.
        platform::RecordingUrlLauncher launcher;
        // An empty optional means the link was opened; on failure it holds the sentence to show.
        QCOMPARE(openWhatsApp(launcher, "wa.me", phone, message), std::nullopt);
        QCOMPARE(launcher.opened.size(), 1);
        QCOMPARE(launcher.opened[0].url.toEncoded(), address);
        QCOMPARE(launcher.opened[0].mode, platform::UrlLauncher::Mode::External);
        // Decoding the query must give back the message exactly, line breaks included, which shows
        // that nothing was encoded twice or lost.
        QCOMPARE(QUrlQuery(launcher.opened[0].url).queryItemValue("text", QUrl::FullyDecoded), message);
    }

    void chatHostIsASetting()
    {
        QCOMPARE(messaging::whatsappLink("api.whatsapp.com", "233 24", "x").toEncoded(),
                 QByteArray("https://api.whatsapp.com/23324?text=x"));
        QCOMPARE(MessagingService(*m_api).chatHost(), "wa.me");
        // A host that would move the link elsewhere gives no address, and nothing is opened.
        for (const QString host : {"evil.example/phish?", "user@evil.example", "", "wa.me:80"}) {
            // The four values carry a path and query, a user name, nothing at all, and a port.
            // Only a bare host name is accepted, so even wa.me is turned down once a port follows
            // it.
            QVERIFY2(!messaging::whatsappLink(host, "1", "x").isValid(), qPrintable(host));
            platform::RecordingUrlLauncher launcher;
            QCOMPARE(openWhatsApp(launcher, host, "1", "x"), QString("Could not open WhatsApp."));
            QVERIFY(launcher.opened.isEmpty());
        }
    }

    void openingWhatsAppFails()
    {
        platform::RecordingUrlLauncher refusing;
        refusing.succeed = false;
        QCOMPARE(openWhatsApp(refusing, "wa.me", "1", "x"), QString("Could not open WhatsApp."));
        ThrowingLauncher throwing;
        QCOMPARE(openWhatsApp(throwing, "wa.me", "1", "x"),
                 QString("Could not open WhatsApp: No application opens web links."));
    }

    void whatsappSend_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("error");
        // The number sent to the service is only trimmed: its plus sign and inner spaces stay,
        // unlike in the link, where it is cut down to digits.
        QTest::newRow("sent") << "  +233 24 123 4567 " << Reply::json(R"({"id":"m"})") << Kind::sent << "";
        // The status decides success, not the body, so an answer that cannot be parsed must not be
        // reported as a failure and tempt the user to send twice.
        QTest::newRow("answer that is no JSON still sent")
            << "0241234567" << Reply::text("OK", "text/plain") << Kind::sent << "";
        QTest::newRow("refused with a message")
            << "0241234567" << Reply::json(R"({"error":"WhatsApp is not connected."})", 400) << Kind::failed
            << "WhatsApp is not connected.";
        // With no body to quote, the error text is built from the status code.
        QTest::newRow("refused without one")
            << "0241234567" << Reply::empty(502) << Kind::failed << "Request failed (502)";
        QTest::newRow("no answer") << "0241234567" << Reply::drop() << Kind::failed
                                   << "No connection to the server.";
    }
    void whatsappSend()
    {
        QFETCH(QString, to);
        QFETCH(Reply, reply);
        QFETCH(Kind, kind);
        QFETCH(QString, error);
        m_server->reply("POST", "/messaging/whatsapp", reply);
        // The outer spaces, the blank line and the ampersand are there to show that the message,
        // unlike the recipient, is not trimmed or escaped.
        const QString message = "  Invoice INV-7\n\nTotal & due: GHS 5.00  ";
        const SendOutcome out = wait(sendWhatsApp(*m_service, to, message));
        QCOMPARE(out.kind, kind);
        QCOMPARE(out.recipient, to.trimmed());
        QCOMPARE(out.error, error);
        // Qt's network layer sends a request again once when the connection
        // drops before any answer; each copy is the same message.
        const auto sent = m_server->requestsTo("POST", "/messaging/whatsapp");
        QVERIFY(!sent.empty());
        for (const test::RecordedRequest &r : sent) {
            const boost::json::value body = r.json();
            // Counting the fields catches an extra one that the two comparisons below would miss.
            QCOMPARE(body.as_object().size(), size_t(2));
            QCOMPARE(text(body, "to"), to.trimmed().toStdString());
            QCOMPARE(text(body, "body"), message.toStdString()); // as typed
        }
    }

    void emptyRecipientSendsNothing_data()
    {
        QTest::addColumn<QString>("to");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
        QTest::newRow("line break") << "\n\t";
    }
    void emptyRecipientSendsNothing()
    {
        QFETCH(QString, to);
        QCOMPARE(wait(sendWhatsApp(*m_service, to, "Hello")).kind, Kind::noRecipient);
        QCOMPARE(wait(sendEmail(*m_service, composeEmail(to, "Subject", "", "<p>x</p>", "x"))).kind,
                 Kind::noRecipient);
        // Checked after both sends have ended, so it shows that the blank recipient was caught
        // before any request was made.
        QVERIFY(m_server->requests().empty());
    }

    void emailBodies_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        const QString page = "<html><body><h1>Invoice</h1></body></html>";
        const QString plain = "Invoice INV-7\nTotal: GHS 5.00";
        QTest::newRow("no note") << "" << page << plain;
        QTest::newRow("only spaces") << "  \n " << page << plain;
        // The note loses its outer spaces but keeps the line break and the indent inside, which
        // pre-wrap makes visible in the page. It is escaped for the HTML and left raw in the text,
        // where a blank line parts it from the document.
        QTest::newRow("note with markup")
            << "  Hi <Ama> & team,\n  see below  "
            << "<p style=\"font-family:Arial,sans-serif;font-size:13px;white-space:pre-wrap\">Hi &lt;Ama&gt; "
               "&amp; "
               "team,\n  see below</p><hr>" +
                   page
            << "Hi <Ama> & team,\n  see below\n\n" + plain;
    }
    void emailBodies()
    {
        QFETCH(QString, note);
        QFETCH(QString, html);
        QFETCH(QString, text);
        const EmailMessage m =
            composeEmail(" ama@example.com ", "  Customer Invoice INV-7 from Kwame Mart ", note,
                         "<html><body><h1>Invoice</h1></body></html>", "Invoice INV-7\nTotal: GHS 5.00");
        QCOMPARE(m.to, "ama@example.com");
        QCOMPARE(m.subject, "Customer Invoice INV-7 from Kwame Mart");
        QCOMPARE(m.html, html);
        QCOMPARE(m.text, text);

        const SendOutcome out = wait(sendEmail(*m_service, m));
        QCOMPARE(out.kind, Kind::sent);
        QCOMPARE(out.recipient, "ama@example.com");
        const auto sent = m_server->requestsTo("POST", "/messaging/email");
        QCOMPARE(sent.size(), size_t(1));
        const boost::json::value body = sent[0].json();
        QCOMPARE(body.as_object().size(), size_t(4));
        // The leading :: is needed because the fetched column named text hides the helper function
        // here.
        QCOMPARE(QString::fromStdString(::text(body, "to")), "ama@example.com");
        QCOMPARE(QString::fromStdString(::text(body, "subject")), "Customer Invoice INV-7 from Kwame Mart");
        QCOMPARE(QString::fromStdString(::text(body, "html")), html);
        QCOMPARE(QString::fromStdString(::text(body, "text")), text);
    }

    void emailRefusalGivesTheFriendlyMessage()
    {
        // Field errors come as lists under field names; the user is shown the name, a colon and
        // the message. The recipient "ama" does reach the service, so the form of an address is
        // not checked before sending.
        m_server->reply("POST", "/messaging/email",
                        Reply::json(R"({"error":{"fieldErrors":{"to":["is not an address"]}}})", 422));
        const SendOutcome out = wait(sendEmail(*m_service, composeEmail("ama", "S", "", "<p>x</p>", "x")));
        QCOMPARE(out.kind, Kind::failed);
        QCOMPARE(out.error, "to: is not an address");
    }
};

// A QCoreApplication is enough here: the requests need an event loop, but no widget is made.
QTEST_GUILESS_MAIN(TestMessageSending)
#include "tst_message_sending.moc"
