// The messaging, payment gateway and online store configurations as their
// tabs read and send them: write-only secrets sent only when typed (spaces
// alone leave the stored one alone), the verify token always sent, the port
// only as a whole number, flags true only for true, the provider's default,
// the test e-mail, the catalogue sync's message and a job's answer read in
// the order it came.
#include "services/settings/messaging_settings.h"
#include "services/settings/online_store_settings.h"
#include "services/settings/payment_settings.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <QTest>

using namespace tandivo;
namespace bj = boost::json;

namespace {

// Fills in entries and checks the request bodies they make, and reads answers into settings,
// comparing with exact values or exact JSON text. Secrets go through a helper: a row names a key,
// the helper puts the typed text into that field of the form that owns it, and the test looks the
// key up in the body. The payment test joins both directions by sending back what it has just
// read. In the tables "-" marks an absent value, to tell it from empty text.
bj::object objectOf(const char *text)
{
    return json::parse(std::string_view(text)).as_object();
}

// The body each tab sends with only `key` typed as `typed`.
bj::object bodyWithSecret(const QString &key, const QString &typed)
{
    // Three forms own the secrets, and the key decides which one is built. The nested conditional
    // yields the chosen member itself and not a copy, so the assignment after it changes e.
    if (key == u"smtpPass" || key == u"waToken" || key == u"waCatalogToken") {
        MessagingEntries e;
        (key == u"smtpPass" ? e.smtpPass : key == u"waToken" ? e.waToken : e.waCatalogToken) = typed;
        return e.body();
    }
    if (key == u"wooKey" || key == u"wooSecret") {
        OnlineStoreEntries e;
        (key == u"wooKey" ? e.wooKey : e.wooSecret) = typed;
        return e.body();
    }
    // Keys not matched above end here, and one that is neither of the two hubtel keys is put into
    // expresspayApiKey. A new secret therefore needs its own branch as well as its place in the
    // list of keys.
    PaymentEntries e;
    (key == u"hubtelClientId"       ? e.hubtelClientId
     : key == u"hubtelClientSecret" ? e.hubtelClientSecret
                                    : e.expresspayApiKey) = typed;
    return e.body();
}

} // namespace

class TestOutsideServiceSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secretsAreSentOnlyWhenTyped_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent"); // "-" when the key is not sent
        // Each name serves twice, to pick the field in bodyWithSecret and to look up the key in
        // the body, so it must be spelled as the body spells it. Eight keys with three rows each
        // give 24 rows.
        const QStringList keys = {
            "smtpPass",           "waToken",          "waCatalogToken", "hubtelClientId",
            "hubtelClientSecret", "expresspayApiKey", "wooKey",         "wooSecret"};
        for (const QString &key : keys) {
            QTest::addRow("%s empty", qPrintable(key)) << key << ""
                                                       << "-";
            QTest::addRow("%s spaces only", qPrintable(key)) << key << "   "
                                                             << "-";
            // Trimming takes the tab as well as the spaces and leaves the text between them alone.
            QTest::addRow("%s spaces around", qPrintable(key)) << key << "  s3cr3t \t"
                                                               << "s3cr3t";
        }
    }
    void secretsAreSentOnlyWhenTyped()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        const bj::object body = bodyWithSecret(key, typed);
        // The lookup gives a null pointer for a missing key, so absence is told apart from an
        // empty text or a null that was sent.
        const bj::value *v = body.if_contains(key.toStdString());
        if (sent == u"-") {
            // The whole body is printed on failure, which shows what was sent in place of nothing.
            QVERIFY2(!v, json::writeJson(body).c_str());
            return;
        }
        // The kind is checked first because get_string does not check it.
        QVERIFY(v && v->is_string());
        QCOMPARE(json::toQString(v->get_string()), sent);
    }

    void smtpPortOnlyAsWholeNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("sent"); // the body's "smtpPort" as JSON, "-" when absent
        // An empty field counts as readable, since having no port is a valid entry; the key is
        // then left out.
        QTest::newRow("empty") << "" << true << "-";
        QTest::newRow("spaces") << "   " << true << "-";
        // The spaces go and the port is sent as a JSON number, so the expected text has no quotes.
        QTest::newRow("587 with spaces") << " 587 " << true << "587";
        QTest::newRow("465") << "465" << true << "465";
        // Text that is no whole number is reported as unreadable and also kept out of the body. It
        // is not cut to its leading digits: "587a" does not become 587.
        QTest::newRow("letters") << "abc" << false << "-";
        QTest::newRow("decimal") << "58.7" << false << "-";
        QTest::newRow("digits and letters") << "587a" << false << "-";
    }
    void smtpPortOnlyAsWholeNumber()
    {
        QFETCH(QString, typed);
        QFETCH(bool, reads);
        QFETCH(QString, sent);
        // The check and the body are tested on the same text, so the two cannot drift apart
        // unnoticed. A "-" with true is an empty field, a "-" with false is a bad one.
        QCOMPARE(portReads(typed), reads);
        MessagingEntries e;
        e.smtpPort = typed;
        const bj::object body = e.body();
        const bj::value *port = body.if_contains("smtpPort");
        if (sent == u"-") {
            QVERIFY(!port);
            return;
        }
        // Boost.JSON keeps signed, unsigned and floating numbers apart, so this also fixes which
        // kind is stored.
        QVERIFY(port && port->is_int64());
        QCOMPARE(QString::fromStdString(json::writeJson(*port)), sent);
    }

    void messagingBodyTrimsTextsAndAlwaysSendsTheVerifyToken()
    {
        MessagingEntries e;
        e.emailFromName = QStringLiteral("  Makola Mart ");
        e.smtpHost = QStringLiteral(" smtp.example.com");
        e.waVerifyToken = QStringLiteral("  tok-1 ");
        const bj::object body = e.body();
        // Plain texts left empty go out as empty strings, while the untouched secrets and the
        // empty port do not appear. Comparing the whole text fixes the member order too.
        QCOMPARE(json::writeJson(body),
                 std::string(R"({"emailFromName":"Makola Mart","emailFrom":"","smtpHost":"smtp.example.com",)"
                             R"("smtpUser":"","waPhoneId":"","waTemplate":"","waTemplateLang":"",)"
                             R"("waCountryCode":"","waCatalogId":"","waVerifyToken":"tok-1"})"));
        // An emptied verify token is sent too: it is no write-only secret.
        e.waVerifyToken = QStringLiteral("   ");
        QCOMPARE(json::writeJson(e.body().at("waVerifyToken")), std::string(R"("")"));
    }

    void messagingReadsTextsAndFlags()
    {
        // The answer mixes kinds on purpose: a number for the port, a null user, and flags given
        // as text and as a number.
        const MessagingSettings held = MessagingSettings::fromJson(objectOf(
            R"({"emailFrom":"shop@example.com","smtpPort":465,"smtpUser":null,"waVerifyToken":"tok-1",)"
            R"("smtpPass":"leaked","hasSmtpPass":true,"hasWaToken":"true","hasWaCatalogToken":1,)"
            R"("emailConfigured":true,"whatsappConfigured":false})"));
        QCOMPARE(held.emailFrom, QStringLiteral("shop@example.com"));
        // The port is held as text, the same form in which the entries take it, so the number 465
        // becomes "465".
        QCOMPARE(held.smtpPort, QStringLiteral("465"));
        // Qt treats a null and an empty QString as equal here, so either one passes.
        QCOMPARE(held.smtpUser, QString());
        QCOMPARE(held.waVerifyToken, QStringLiteral("tok-1"));
        QVERIFY(held.hasSmtpPass);
        QVERIFY(!held.hasWaToken);        // text, not true
        QVERIFY(!held.hasWaCatalogToken); // 1, not true
        QVERIFY(held.emailConfigured);
        QVERIFY(!held.whatsappConfigured);
        QVERIFY(!held.catalogConfigured); // missing
    }

    void testEmailIsExact()
    {
        // The address is trimmed and the rest is fixed text. The escaped bytes sit in an ordinary
        // literal because a raw one would keep the backslashes; the compiler joins the adjacent
        // pieces into one string.
        QCOMPARE(
            json::writeJson(testEmailBody(QStringLiteral("  ama@example.com "))),
            std::string(R"({"to":"ama@example.com","subject":"Test email from Tandivo",)"
                        R"("html":"<p>This is a test email. Your email sending is configured correctly. )"
                        "\xF0\x9F\x8E\x89"
                        R"(</p>"})"));
    }

    void catalogSyncMessage_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("count") << R"({"synced":12})"
                               << "Synced 12 product(s) to WhatsApp catalog.";
        // A missing count and a null one both read as 0 and still give a full sentence.
        QTest::newRow("no count") << "{}"
                                  << "Synced 0 product(s) to WhatsApp catalog.";
        QTest::newRow("null count") << R"({"synced":null})"
                                    << "Synced 0 product(s) to WhatsApp catalog.";
        // The warning follows on a line of its own; the rows without one end with no line break.
        QTest::newRow("warning") << R"({"synced":3,"warning":"2 product(s) have no image."})"
                                 << "Synced 3 product(s) to WhatsApp catalog.\n2 product(s) have no image.";
    }
    void catalogSyncMessage()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        QCOMPARE(CatalogSync::fromJson(json::parse(answer).as_object()).message(), message);
    }

    void paymentProviderAndOptions_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("live");
        // A missing provider and a null one both give "expresspay", so the held value is never
        // empty in these rows.
        QTest::newRow("no provider") << "{}"
                                     << "expresspay" << false;
        QTest::newRow("null provider") << R"({"provider":null})"
                                       << "expresspay" << false;
        QTest::newRow("hubtel") << R"({"provider":"hubtel","expresspayLive":true})"
                                << "hubtel" << true;
        QTest::newRow("live as text") << R"({"provider":"expresspay","expresspayLive":"true"})"
                                      << "expresspay" << false;
        // A name the tests know nothing else about is not replaced by the default, so sending the
        // settings back does not change the provider.
        QTest::newRow("unknown provider kept") << R"({"provider":"paystack"})"
                                               << "paystack" << false;
    }
    void paymentProviderAndOptions()
    {
        QFETCH(QString, answer);
        QFETCH(QString, provider);
        QFETCH(bool, live);
        const PaymentSettings held = PaymentSettings::fromJson(json::parse(answer).as_object());
        QCOMPARE(held.provider, provider);
        QCOMPARE(held.expresspayLive, live);
        // Sent back as it stands, the live flag always as true or false.
        const bj::object body =
            PaymentEntries{.provider = held.provider, .expresspayLive = held.expresspayLive}.body();
        // The as_ accessors throw on another kind, so a flag sent as text would fail here and not
        // pass as true.
        QCOMPARE(json::toQString(body.at("provider").as_string()), provider);
        QCOMPARE(body.at("expresspayLive").as_bool(), live);
    }

    void paymentBodySendsEmptyAddressesForTheDefaults()
    {
        // Designated initialisers have to follow the order in which the members are declared. What
        // is not named, such as the live flag and the secrets, keeps its default.
        PaymentEntries e{.provider = QStringLiteral("hubtel"),
                         .hubtelMerchantAccount = QStringLiteral(" HM-1 "),
                         .hubtelCheckoutUrl = QStringLiteral("   "),
                         .hubtelReceiveUrl = QStringLiteral(" https://pay.example/{merchant} "),
                         .expresspayMerchantId = QStringLiteral("EP-9")};
        // A checkout address of spaces alone is sent as an empty string, whereas the untyped
        // secrets are missing altogether. The braces in the receive address pass through
        // unchanged.
        QCOMPARE(
            json::writeJson(e.body()),
            std::string(
                R"({"provider":"hubtel","hubtelMerchantAccount":"HM-1","hubtelCheckoutUrl":"",)"
                "\"hubtelReceiveUrl\":\"https://pay.example/{merchant}\",\"expresspayMerchantId\":\"EP-9\","
                R"("expresspayLive":false})"));
    }

    void onlineStoreReads_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("lastImport"); // "-" for none
        QTest::newRow("nothing") << "{}" << false << "-";
        QTest::newRow("null time") << R"({"wooEnabled":true,"lastOrderSync":null})" << true << "-";
        // The time is kept as the text that came, without being parsed, and "yes" does not switch
        // the store on.
        QTest::newRow("time as sent") << R"({"wooEnabled":"yes","lastOrderSync":"2026-12-15T09:30:00Z"})"
                                      << false << "2026-12-15T09:30:00Z";
        // A number is taken in its text form and not turned into a date.
        QTest::newRow("a number") << R"({"lastOrderSync":1765791000})" << false << "1765791000";
    }
    void onlineStoreReads()
    {
        QFETCH(QString, answer);
        QFETCH(bool, enabled);
        QFETCH(QString, lastImport);
        const OnlineStoreSettings held = OnlineStoreSettings::fromJson(json::parse(answer).as_object());
        QCOMPARE(held.wooEnabled, enabled);
        // An absent time becomes "-" to match the marker in the rows.
        QCOMPARE(held.lastOrderSync.value_or(QStringLiteral("-")), lastImport);
    }

    void onlineStoreBody()
    {
        OnlineStoreEntries e;
        e.wooEnabled = true;
        e.wooUrl = QStringLiteral(" https://shop.example ");
        e.wooKey = QStringLiteral(" ck_1 ");
        // The typed key is sent trimmed, and the secret, which was not typed, has no member in the
        // body.
        QCOMPARE(
            json::writeJson(e.body()),
            std::string("{\"wooEnabled\":true,\"wooUrl\":\"https://shop.example\",\"wooKey\":\"ck_1\"}"));
    }

    void jobReports_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("report");
        // Each member is written as value and then key, joined by commas, so "x":3 becomes "3 x".
        QTest::newRow("order received") << "Imported"
                                        << R"({"x":3,"y":5})"
                                        << "Imported: 3 x, 5 y";
        // Sorting by key would put products first. The expected order holds because a Boost.JSON
        // object is walked in the order its members were inserted.
        QTest::newRow("not sorted") << "Products synced"
                                    << R"({"stock":7,"products":12})"
                                    << "Products synced: 7 stock, 12 products";
        // With no members the label, the colon and the space after it still stand.
        QTest::newRow("empty") << "Imported"
                               << "{}"
                               << "Imported: ";
        // Values need not be counts: text appears without its quotes and true as the word.
        QTest::newRow("other values") << "Imported"
                                      << R"({"note":"none new","done":true})"
                                      << "Imported: none new note, true done";
    }
    void jobReports()
    {
        QFETCH(QString, label);
        QFETCH(QString, answer);
        QFETCH(QString, report);
        QCOMPARE(jobReport(label, json::parse(answer).as_object()), report);
    }
};

QTEST_GUILESS_MAIN(TestOutsideServiceSettings)
#include "tst_outside_service_settings.moc"
