// The payments tab driven as an administrator would, against the in-process
// stand-in: the gateway choice and its default, secrets never shown and sent
// only when typed, emptied after a save while captions and badges follow the
// service, the default addresses and an emptied one, the callback line and
// the public-address warning; a failed load that blocks every save; a failed
// save that keeps the form; one press, one request; closed while it waits.
#include "service_tab_rig.h"

#include "features/settings/integrations/payment_settings_screen.h"

#include "shared/ui/notice.h"

#include <QLineEdit>

using namespace tandivo;
using namespace tandivo::test;
using settings::PaymentsManager;

namespace {

// One gateway is configured and the other is not, so both badge texts and both caption forms show
// in a single load. hubtelReceiveUrl is null while effectiveReceiveUrl is set, which separates the
// stored address from the one in effect. The client secret at the end must not reach the screen.
const std::string kHubtelReady =
    "{\"provider\":\"hubtel\",\"hubtelMerchantAccount\":\"HM-2020\",\"hubtelCheckoutUrl\":\"https://"
    "pay.example/init\","
    R"("hubtelReceiveUrl":null,"expresspayMerchantId":"EP-1","expresspayLive":true,"publicUrlSet":true,)"
    "\"callbackUrl\":\"https://api.makola.example/hubtel/callback\",\"effectiveCheckoutUrl\":\"https://"
    "pay.example/init\","
    "\"effectiveReceiveUrl\":\"https://rmp.example/{merchant}/receive\",\"hasHubtelClientId\":true,"
    R"("hasHubtelClientSecret":true,"hubtelConfigured":true,"hasExpresspayApiKey":false,)"
    R"("expresspayConfigured":false,"hubtelClientSecret":"should-never-show"})";

struct PaymentsRig : ServiceTabRig
{
    // The answer is registered before the tab opens, because opening starts the load. A nullptr
    // means that the page did not become ready, so callers check it with QVERIFY.
    PaymentsManager *openTab(const std::string &held = kHubtelReady)
    {
        server.reply("GET", "/payment-config", Reply::json(held));
        auto *tab = open<PaymentsManager>();
        return waitReady("paymentSettings") ? tab : nullptr;
    }
    QString chosen() const { return child<ui::SegmentedControl>("gateway")->value(); }
    QString badge(const char *name) const { return child<QLabel>(name)->text(); }
    bool live() const { return child<QCheckBox>("expresspayLive")->isChecked(); }
    // Needs at least one PUT already recorded, since back() on an empty list is undefined; callers
    // first wait for the saved message or the request count.
    boost::json::object lastPut() const { return bodies("PUT", "/payment-config").back(); }
};

} // namespace

class TestPaymentSettingsScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheConfigurationButNoSecret()
    {
        PaymentsRig rig;
        QVERIFY(rig.openTab());
        QCOMPARE(rig.chosen(), QStringLiteral("hubtel"));
        QCOMPARE(rig.edit("hubtelMerchantAccount")->text(), QStringLiteral("HM-2020"));
        // The loaded answer holds a real value for hubtelClientSecret, so its empty field shows
        // that the value is ignored. The name is passed on to QVERIFY2 so that a failure says
        // which field it was.
        for (const char *secret : {"hubtelClientId", "hubtelClientSecret", "expresspayApiKey"}) {
            QVERIFY2(rig.edit(secret)->text().isEmpty(), secret);
            QCOMPARE(rig.edit(secret)->echoMode(), QLineEdit::Password);
        }
        // The captions follow the has… flags: both client fields are marked as stored, while the
        // API key, whose flag is false, keeps its plain caption.
        QCOMPARE(rig.caption("hubtelClientId"), QStringLiteral("Client ID (leave blank to keep)"));
        QCOMPARE(rig.caption("hubtelClientSecret"), QStringLiteral("Client Secret (leave blank to keep)"));
        QCOMPARE(rig.caption("expresspayApiKey"), QStringLiteral("API key"));
        QCOMPARE(rig.badge("hubtelStatus"), QStringLiteral("Ready"));
        // A merchant ID alone does not make the gateway ready: EP-1 is present, but
        // expresspayConfigured is false and the badge follows that.
        QCOMPARE(rig.badge("expresspayStatus"), QStringLiteral("Not set up"));
        // publicUrlSet is true, so the warning is hidden and the callback line is shown; the
        // nearly empty configuration below gives the reverse.
        QVERIFY(!rig.child<ui::Notice>("noPublicUrl")->isVisible());
        QVERIFY(rig.child<QWidget>("hubtelCallback")->isVisible());
        QCOMPARE(rig.child<QLabel>("callbackUrl")->text(),
                 QStringLiteral("https://api.makola.example/hubtel/callback"));
        QCOMPARE(rig.edit("hubtelCheckoutUrl")->placeholderText(),
                 QStringLiteral("https://pay.example/init"));
        // The field has no stored address, so its placeholder shows the one in effect, with
        // {merchant} left unreplaced.
        QCOMPARE(rig.edit("hubtelReceiveUrl")->placeholderText(),
                 QStringLiteral("https://rmp.example/{merchant}/receive"));
        QVERIFY(rig.live());
        QCOMPARE(rig.child<QLabel>("expresspayLiveHelper")->text(), QStringLiteral("Real payments"));
    }

    void whatANearlyEmptyConfigurationShows()
    {
        PaymentsRig rig;
        // An empty object is a valid configuration: the page becomes ready and each missing field
        // falls back to its default.
        QVERIFY(rig.openTab("{}"));
        QCOMPARE(rig.chosen(), QStringLiteral("expresspay"));
        QCOMPARE(rig.badge("hubtelStatus"), QStringLiteral("Not set up"));
        // A missing publicUrlSet counts as not set, so the warning appears.
        QVERIFY(rig.child<ui::Notice>("noPublicUrl")->isVisible());
        QVERIFY(!rig.child<QWidget>("hubtelCallback")->isVisible());
        QVERIFY(!rig.live());
        // Saved as it stands: the default gateway, live off, no secret.
        rig.server.reply("PUT", "/payment-config", Reply::json("{}"));
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("PUT", "/payment-config"), 1);
        const boost::json::object sent = rig.lastPut();
        QCOMPARE(ServiceTabRig::textOf(sent, "provider"), QStringLiteral("expresspay"));
        QCOMPARE(sent.at("expresspayLive").as_bool(), false);
        // Untouched secrets must be absent from the body, not sent as empty text.
        for (const char *secret : {"hubtelClientId", "hubtelClientSecret", "expresspayApiKey"})
            QVERIFY2(!sent.contains(secret), secret);
    }

    void saveSendsTheChoiceAndOnlyTypedSecretsThenEmptiesThem()
    {
        PaymentsRig rig;
        // The second answer, given to the reload after the save, switches the provider and marks
        // the API key as stored and its gateway as configured, so the checks at the end can tell
        // reloaded values from old ones.
        rig.answerThenChange(
            "/payment-config", kHubtelReady,
            R"({"provider":"expresspay","hasExpresspayApiKey":true,"expresspayConfigured":true,)"
            R"("hasHubtelClientId":true,"hasHubtelClientSecret":true,"publicUrlSet":true})");
        rig.server.reply("PUT", "/payment-config", Reply::json(R"({"ok":true})"));
        rig.open<PaymentsManager>();
        QVERIFY(rig.waitReady("paymentSettings"));
        // The load selected hubtel, so this click is a real change of gateway.
        QTest::mouseClick(rig.child<QPushButton>("gateway_expresspay"), Qt::LeftButton);
        rig.type("expresspayApiKey", QStringLiteral("  ep-key-1 "));
        // Spaces alone trim to nothing, so this secret counts as untyped and must be missing from
        // the request.
        rig.type("hubtelClientId", QStringLiteral("   "));
        rig.type("hubtelCheckoutUrl", QString()); // back to the service's default
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Payment settings saved"));
        const boost::json::object sent = rig.lastPut();
        QCOMPARE(ServiceTabRig::textOf(sent, "provider"), QStringLiteral("expresspay"));
        QCOMPARE(ServiceTabRig::textOf(sent, "expresspayApiKey"), QStringLiteral("ep-key-1"));
        QVERIFY(!sent.contains("hubtelClientId"));
        QVERIFY(!sent.contains("hubtelClientSecret"));
        // An emptied address is part of the request and reads as empty text, unlike an empty
        // secret, which is left out. That difference is what lets the administrator clear a stored
        // address but not wipe a secret by accident.
        QCOMPARE(ServiceTabRig::textOf(sent, "hubtelCheckoutUrl"), QString());
        QCOMPARE(ServiceTabRig::textOf(sent, "hubtelReceiveUrl"), QString());
        // Fields that were not touched are sent too, with the values they were loaded with; the
        // live switch below is another.
        QCOMPARE(ServiceTabRig::textOf(sent, "hubtelMerchantAccount"), QStringLiteral("HM-2020"));
        QCOMPARE(sent.at("expresspayLive").as_bool(), true);
        // The second GET is the reload that follows a successful save. It is counted on arrival,
        // so the page is awaited before its fields are read.
        QTRY_COMPARE(rig.server.countOf("GET", "/payment-config"), 2);
        QVERIFY(rig.waitReady("paymentSettings"));
        QVERIFY(rig.edit("expresspayApiKey")->text().isEmpty());
        // This caption had no addition after the first load; it gains one because
        // hasExpresspayApiKey is now true.
        QCOMPARE(rig.caption("expresspayApiKey"), QStringLiteral("API key (leave blank to keep)"));
        QCOMPARE(rig.badge("expresspayStatus"), QStringLiteral("Ready"));
        QCOMPARE(rig.chosen(), QStringLiteral("expresspay"));
    }

    void aFailedSaveKeepsWhatWasTyped()
    {
        PaymentsRig rig;
        // The connection is dropped without an answer, so the message comes from the client side
        // and not from an error text of the service.
        rig.server.reply("PUT", "/payment-config", Reply::drop());
        QVERIFY(rig.openTab());
        rig.type("hubtelClientSecret", QStringLiteral("hs-2"));
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("No connection to the server."));
        QCOMPARE(rig.edit("hubtelClientSecret")->text(), QStringLiteral("hs-2"));
        // A failed save must not load again, as that would empty the typed secret.
        QCOMPARE(rig.server.countOf("GET", "/payment-config"), 1);
    }

    // A save over a configuration that was never read would put empty fields
    // and the default gateway over the real one.
    void aFailedLoadSaysSoAndSavesNothing_data()
    {
        QTest::addColumn<QString>("body"); // "drop": no answer
        // The status is not used in the row without an answer, hence the 0 there.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << R"({"error":"Payments are locked."})" << 423 << "Payments are locked.";
        QTest::newRow("no answer") << "drop" << 0 << "No connection to the server.";
        // A 200 status does not make a load good: the body is valid JSON but a text, and the page
        // must fail instead of showing defaults that could then be saved.
        QTest::newRow("not an object")
            << "\"text\"" << 200 << "Unexpected data: the payment settings is not an object.";
    }
    void aFailedLoadSaysSoAndSavesNothing()
    {
        QFETCH(QString, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        PaymentsRig rig;
        rig.server.reply("GET", "/payment-config",
                         body == "drop" ? Reply::drop() : Reply::json(body.toStdString(), status));
        // Opened directly, since openTab expects a page that becomes ready.
        rig.open<PaymentsManager>();
        QTRY_COMPARE(rig.state("paymentSettings"), ui::SettingsPage::State::failed);
        QCOMPARE(rig.failure("paymentSettings"), message);
        QVERIFY(!rig.save()->isEnabled());
        QVERIFY(!rig.save()->isVisible());
        // Not even a direct call saves.
        QVERIFY(!wait(rig.child<ui::SettingsPage>("paymentSettings")->save()));
        // Leaves time for a stray PUT to arrive before checking that there was none.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("PUT", "/payment-config"), 0);
    }

    void onePressOneRequest()
    {
        PaymentsRig rig;
        // With no answer coming, the save stays in progress while the button and its text are
        // checked.
        rig.server.reply("PUT", "/payment-config", Reply::hang());
        QVERIFY(rig.openTab());
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("PUT", "/payment-config"), 1);
        QVERIFY(!rig.save()->isEnabled());
        QCOMPARE(rig.save()->text(), QStringLiteral("Saving…"));
        // A click on a disabled button has no effect in Qt, so the count goes to 2 only if the
        // button is still live.
        rig.save()->click();
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("PUT", "/payment-config"), 1);
    }

    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<QString>("hanging");
        QTest::newRow("the load") << "GET";
        QTest::newRow("the save") << "PUT";
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(QString, hanging);
        PaymentsRig rig;
        // A hanging load needs its own setup, because openTab would replace the answer and wait
        // for a page that cannot become ready.
        if (hanging == "GET") {
            rig.server.reply("GET", "/payment-config", Reply::hang());
            rig.open<PaymentsManager>();
        } else {
            rig.server.reply("PUT", "/payment-config", Reply::hang());
            QVERIFY(rig.openTab());
            QTest::mouseClick(rig.save(), Qt::LeftButton);
        }
        // Closing waits until the request has arrived, so that it is truly outstanding at that
        // moment.
        QTRY_COMPARE(rig.server.countOf(hanging.toStdString(), "/payment-config"), 1);
        rig.closeTop();
        // The release comes after the close, so the outcome finds no tab; the client must still
        // bring its unfinished requests down to 0.
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QTest::qWait(50);
        // Neither a saved message nor an error may appear for a tab that is already closed.
        QCOMPARE(rig.snack(), QString());
    }
};

QTEST_MAIN(TestPaymentSettingsScreen)
#include "tst_payment_settings_screen.moc"
