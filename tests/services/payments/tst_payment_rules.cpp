// The rules of online payments that need no dialog: which provider, which
// numbers take a prompt, which checkout addresses are opened, and what a
// payment link says.
#include "services/payments/checkout_address.h"
#include "services/payments/momo_number.h"
#include "services/payments/pay_gateway.h"
#include "services/payments/share_texts.h"

#include "services/scope/app_scope.h"

#include "data/remote/api_client.h"

#include "standin_server.h"
#include "task_wait.h"

#include <QTest>
#include <QUrl>

using namespace tandivo;
using namespace tandivo::payments;
using namespace tandivo::test;
using namespace std::chrono_literals;

class TestPaymentRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Whatever name the server gives is passed on. Where no name can be had, because of a refusal,
    // an unreadable answer or silence, the choice falls back to one default.
    void providerChoice_data()
    {
        QTest::addColumn<QString>("answer"); // "hang": no answer
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("provider");
        QTest::newRow("hubtel") << R"({"provider":"hubtel"})" << 200 << "hubtel";
        QTest::newRow("expresspay") << R"({"provider":"expresspay"})" << 200 << "expresspay";
        // A name outside the two above is not replaced by the default.
        QTest::newRow("another name") << R"({"provider":"paystack"})" << 200 << "paystack";
        QTest::newRow("missing") << R"({})" << 200 << "expresspay";
        QTest::newRow("refused") << R"({"error":"down"})" << 500 << "expresspay";
        QTest::newRow("not JSON") << "<html>" << 200 << "expresspay";
        QTest::newRow("no answer") << "hang" << 0 << "expresspay";
    }

    void providerChoice()
    {
        QFETCH(QString, answer);
        QFETCH(int, status);
        StandinServer server;
        ApiClient client(server.baseUrl());
        // Short only where no answer comes: a loaded machine can take longer to answer.
        client.setTimeout(answer == QLatin1String("hang") ? 300ms : 10s);
        // The scope is given the client's address, so the client is declared first and outlives
        // it.
        AppScope scope({.api = &client}, {});
        server.reply("GET", "/payment-config/provider",
                     answer == QLatin1String("hang") ? Reply::hang()
                                                     : Reply::json(answer.toStdString(), status));
        // The temporary gateway lives until the end of the full expression, and so through the
        // whole wait.
        QTEST(wait(PayGateway(scope).active(nullptr)), "provider");
        server.releaseHung();
    }

    // Only digits are counted, and at least nine are needed. Spaces, a plus sign and a country
    // code do no harm.
    void momoNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ten digits") << "0241234567" << true;
        QTest::newRow("nine digits with spaces") << "24 123 4567" << true;
        QTest::newRow("international form") << "+233 24 123 4567" << true;
        QTest::newRow("exactly nine") << "241234567" << true;
        // One digit below the limit; together with the row above it pins the boundary at nine.
        QTest::newRow("eight digits") << "24123456" << false;
        QTest::newRow("seven digits with spaces") << "024 123 4" << false;
        // Fifteen characters but only five digits: 0, 2, 4, 1 and 2.
        QTest::newRow("letters do not count") << "024-ABC-DEFG-12" << false;
        QTest::newRow("empty") << "" << false;
    }

    void momoNumbers()
    {
        QFETCH(QString, number);
        QTEST(isValidMomoNumber(number), "valid");
    }

    void momoNetworksInOrder()
    {
        QStringList ids;
        for (const MomoNetwork &n : momoNetworks())
            ids << n.id;
        // The inner parentheses keep the commas of the list from being read as further macro
        // arguments.
        QCOMPARE(ids, (QStringList{"mtn-gh", "vodafone-gh", "airteltigo-gh"}));
        // The label is a text of its own and cannot be derived from the id.
        QCOMPARE(momoNetworks().at(1).label, QStringLiteral("Telecel / Vodafone Cash"));
    }

    // Only a web address with a host is opened or sent to a customer.
    void checkoutAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("opened"); // "" when refused
        QTest::newRow("https") << "https://checkout.example/pay/ab12"
                               << "https://checkout.example/pay/ab12";
        QTest::newRow("http on loopback") << "http://127.0.0.1:8080/checkout/1"
                                          << "http://127.0.0.1:8080/checkout/1";
        // The scheme is compared without regard to case and comes out in lower case.
        QTest::newRow("upper-case scheme") << "HTTPS://pay.example/x"
                                           << "https://pay.example/x";
        QTest::newRow("spaces around") << "  https://pay.example/x  "
                                       << "https://pay.example/x";
        // The encoded space must stay %20; decoding it would change the address.
        QTest::newRow("query kept") << "https://pay.example/c?id=1&t=a%20b"
                                    << "https://pay.example/c?id=1&t=a%20b";
        QTest::newRow("relative path") << "/checkout/1"
                                       << "";
        // Three slashes leave the host empty, so a web scheme alone is not enough.
        QTest::newRow("no host") << "https:///checkout"
                                 << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("script") << "javascript:alert(1)"
                                << "";
        QTest::newRow("mail") << "mailto:a@example.com"
                              << "";
        QTest::newRow("another scheme") << "ftp://pay.example/x"
                                        << "";
        // A quote or angle bracket gets the whole address refused, not encoded and let through.
        QTest::newRow("quote in it") << "https://pay.example/\"><script>"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void checkoutAddresses()
    {
        QFETCH(QString, text);
        QFETCH(QString, opened);
        const std::optional<QUrl> url = checkoutAddress(text);
        // Whether there is an address is settled first. A refused row ends with an empty optional,
        // which must not be dereferenced, hence the condition below.
        QCOMPARE(url.has_value(), !opened.isEmpty());
        if (url)
            QCOMPARE(addressText(*url), opened);
    }

    void shareTexts()
    {
        // The query holds an encoded "<b>" and an ampersand, the two things that the message and
        // the HTML could spoil in different ways.
        const QUrl link = *checkoutAddress(QStringLiteral("https://pay.example/c?id=7&t=%3Cb%3E"));
        // Two decimals and no thousands separator.
        QCOMPARE(amountText(1234.5), QStringLiteral("GHS 1234.50"));
        // Half a cent rounds up to a whole one.
        QCOMPARE(amountText(0.005), QStringLiteral("GHS 0.01"));
        // A shop name may contain "%2". Filling the text with chained arg calls would take that
        // for a place marker and put the amount or the link inside the name.
        QCOMPARE(shareMessage(QStringLiteral("Ama's %2 Shop"), 25, link),
                 QStringLiteral("Ama's %2 Shop: please pay GHS 25.00 securely here:\n"
                                "https://pay.example/c?id=7&t=%3Cb%3E"));
        // The subject is plain text, so the ampersand stays as it is.
        QCOMPARE(shareSubject(QStringLiteral("Ama & Co")), QStringLiteral("Payment link from Ama & Co"));
        // In HTML the ampersand has to become &amp; both in the href and in the visible text,
        // while %3C and %3E stay encoded, so the link still leads to the same address.
        QCOMPARE(shareHtml(25, link),
                 QStringLiteral("<p>Please pay <b>GHS 25.00</b> securely here:</p>"
                                "<p><a href=\"https://pay.example/c?id=7&amp;t=%3Cb%3E\">"
                                "https://pay.example/c?id=7&amp;t=%3Cb%3E</a></p>"));
    }
};

QTEST_GUILESS_MAIN(TestPaymentRules)
#include "tst_payment_rules.moc"
