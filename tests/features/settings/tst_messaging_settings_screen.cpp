// The messaging tab driven as an administrator would, against the
// in-process stand-in: stored secrets never shown and sent only when typed,
// emptied after a save while the captions follow the service; the verify
// token loaded, obscured and sent back; a port that is no number; the test
// e-mail and the catalogue sync, one request per press; failed loads and
// saves; the webhook address after a switch of server; the answer kept out
// of the response cache and the log; the three service tabs reached through
// the settings screen; and the tab closed while its requests hang.
#include "service_tab_rig.h"

#include "features/settings/integrations/messaging_settings_screen.h"
#include "features/settings/settings_routes.h"

#include "data/local/response_cache.h"

#include <QDialog>
#include <QLineEdit>
#include <QMutex>
#include <QPushButton>

using namespace tandivo;
using namespace tandivo::test;
using settings::MessagingManager;

namespace {

// The flags are mixed on purpose, so that each caption and status can be told from its neighbour.
// The answer even carries a value for "smtpPass", which the form must ignore and only go by
// "hasSmtpPass".
const std::string kStored =
    R"({"emailFromName":"Makola Mart","emailFrom":"shop@makola.example","smtpHost":"smtp.makola.example",)"
    R"("smtpPort":465,"smtpUser":"shop@makola.example","waPhoneId":"10987","waTemplate":"invoice_ready",)"
    R"("waTemplateLang":"en","waCountryCode":"233","waCatalogId":"cat-77","waVerifyToken":"verify-me",)"
    R"("smtpPass":"should-never-show","hasSmtpPass":true,"hasWaToken":false,"hasWaCatalogToken":true,)"
    R"("emailConfigured":true,"whatsappConfigured":false,"catalogConfigured":true})";

// Most keys are absent here, so this also covers a form that must open from an answer with no
// texts, no port and no flags for WhatsApp or the catalogue.
const std::string kNothingStored = R"({"hasSmtpPass":false,"emailConfigured":false})";

// Every message written to the log while it lives.
struct LogCatch
{
    // Qt takes a plain function as its message handler, and that has no object to write to, so the
    // list is reached through a static pointer. Only one LogCatch may therefore live at a time.
    static inline QStringList *lines = nullptr;
    // Messages can be written from other threads than the test's, so both the handler and
    // mentions() take this lock before they touch the list.
    static inline QMutex mutex;
    QStringList caught;
    QtMessageHandler previous;
    LogCatch()
    {
        // The pointer is set before the handler is installed, because the next message may come at
        // once and the handler uses it unchecked. The destructor goes the other way round: the
        // former handler comes back first, then the pointer is cleared.
        lines = &caught;
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            QMutexLocker lock(&mutex);
            lines->append(text);
        });
    }
    ~LogCatch()
    {
        qInstallMessageHandler(previous);
        lines = nullptr;
    }
    bool mentions(const QString &text)
    {
        QMutexLocker lock(&mutex);
        return std::any_of(caught.begin(), caught.end(), [&](const QString &l) { return l.contains(text); });
    }
};

struct MessagingRig : ServiceTabRig
{
    // This sets the answer to the load itself, so a test that needs another answer, or a changing
    // one, prepares it and calls openLoaded() instead. The result is nullptr when the form never
    // became ready.
    MessagingManager *openTab(const std::string &held = kStored)
    {
        server.reply("GET", "/messaging/settings", Reply::json(held));
        return openLoaded();
    }
    MessagingManager *openLoaded()
    {
        auto *tab = open<MessagingManager>();
        return waitReady("messagingSettings") ? tab : nullptr;
    }
    QString pill(const char *name) const { return child<QLabel>(name)->text(); }
    // The dialog is searched from the window, not from the tab. A closed dialog may still exist
    // for a while, so one that is not visible counts as none.
    QDialog *testDialog() const
    {
        auto *d = navigator.window()->findChild<QDialog *>(QStringLiteral("testEmailDialog"));
        return d && d->isVisible() ? d : nullptr;
    }
};

} // namespace

class TestMessagingSettingsScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsWhatIsStoredButNoSecret()
    {
        MessagingRig rig;
        QVERIFY(rig.openTab());
        QCOMPARE(rig.edit("emailFrom")->text(), QStringLiteral("shop@makola.example"));
        QCOMPARE(rig.edit("smtpPort")->text(), QStringLiteral("465"));
        QCOMPARE(rig.edit("waCatalogId")->text(), QStringLiteral("cat-77"));
        // All three fields are checked alike, although the service holds only two of the secrets
        // and sent a text for one of them. The field's name is printed when a check fails.
        for (const char *secret : {"smtpPass", "waToken", "waCatalogToken"}) {
            QVERIFY2(rig.edit(secret)->text().isEmpty(), secret);
            QCOMPARE(rig.edit(secret)->echoMode(), QLineEdit::Password);
        }
        // The words "leave blank to keep" stand only where the service says it holds a secret: the
        // flags are true for the password and the catalogue token, and false for the access token.
        QCOMPARE(rig.caption("smtpPass"), QStringLiteral("App password (leave blank to keep)"));
        QCOMPARE(rig.caption("waToken"), QStringLiteral("Access token"));
        QCOMPARE(rig.caption("waCatalogToken"), QStringLiteral("Catalog token (leave blank to keep)"));
        // The verify token is no write-only secret: loaded, but obscured.
        QCOMPARE(rig.edit("waVerifyToken")->text(), QStringLiteral("verify-me"));
        QCOMPARE(rig.edit("waVerifyToken")->echoMode(), QLineEdit::Password);
        QCOMPARE(rig.pill("emailStatus"), QStringLiteral("Active"));
        QCOMPARE(rig.pill("whatsappStatus"), QStringLiteral("Not set up"));
        QCOMPARE(rig.pill("catalogStatus"), QStringLiteral("Active"));
        // No flag in the answer bears the name of this status, yet it must be active here, and
        // "Not set up" with the nearly empty answer of the next test.
        QCOMPARE(rig.pill("orderingStatus"), QStringLiteral("Active"));
        QVERIFY(rig.button("sendTest")->isVisible());
        QVERIFY(rig.button("syncProducts")->isVisible());
    }

    void jobsAppearOnlyOnceTheServiceSaysSo()
    {
        MessagingRig rig;
        QVERIFY(rig.openTab(kNothingStored));
        QVERIFY(!rig.button("sendTest")->isVisible());
        QVERIFY(!rig.button("syncProducts")->isVisible());
        QCOMPARE(rig.pill("orderingStatus"), QStringLiteral("Not set up"));
        // Typing settings without saving does not make them appear.
        rig.type("smtpHost", QStringLiteral("smtp.example.com"));
        // Both jobs go by what the service last reported, not by the fields, so a host or a
        // catalogue number that was typed but not saved leaves the buttons hidden.
        rig.type("waCatalogId", QStringLiteral("cat-1"));
        QVERIFY(!rig.button("sendTest")->isVisible());
        QVERIFY(!rig.button("syncProducts")->isVisible());
    }

    void saveSendsSecretsOnlyWhenTypedThenEmptiesThem()
    {
        MessagingRig rig;
        // Made before the tab opens, so it also catches what the first load writes, and that
        // answer holds the verify token.
        LogCatch log;
        // The first load gets kStored, and the one after the save gets the second body. There the
        // access token has become stored and the catalogue token has not, so both captions must
        // change.
        rig.answerThenChange("/messaging/settings", kStored,
                             R"({"hasSmtpPass":true,"hasWaToken":true,"hasWaCatalogToken":false,)"
                             R"("waVerifyToken":"verify-me","emailConfigured":true})");
        rig.server.reply("PUT", "/messaging/settings", Reply::json(R"({"ok":true})"));
        QVERIFY(rig.openLoaded());
        // The three secrets cover three cases: text with spaces around it is sent trimmed, plain
        // text is sent as it is, and spaces alone count as nothing typed.
        rig.type("smtpPass", QStringLiteral("  app-pass-123 "));
        rig.type("waToken", QStringLiteral("wa-token-456"));
        rig.type("waCatalogToken", QStringLiteral("    "));
        rig.type("smtpPort", QStringLiteral(" 587 "));
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Messaging settings saved"));
        const std::vector<boost::json::object> sent = rig.bodies("PUT", "/messaging/settings");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(ServiceTabRig::textOf(sent[0], "smtpPass"), QStringLiteral("app-pass-123"));
        QCOMPARE(ServiceTabRig::textOf(sent[0], "waToken"), QStringLiteral("wa-token-456"));
        QVERIFY(!sent[0].contains("waCatalogToken")); // spaces alone keep the stored one
        // as_int64() throws for a string, so this also proves that " 587 " was sent as the number
        // 587 and not as text.
        QCOMPARE(sent[0].at("smtpPort").as_int64(), qint64(587));
        QCOMPARE(ServiceTabRig::textOf(sent[0], "waVerifyToken"), QStringLiteral("verify-me"));
        QCOMPARE(ServiceTabRig::textOf(sent[0], "emailFromName"), QStringLiteral("Makola Mart"));
        // Loaded again: the secrets are gone from the fields and the captions follow the service.
        QTRY_COMPARE(rig.server.countOf("GET", "/messaging/settings"), 2);
        QVERIFY(rig.waitReady("messagingSettings"));
        for (const char *secret : {"smtpPass", "waToken", "waCatalogToken"})
            QVERIFY2(rig.edit(secret)->text().isEmpty(), secret);
        QCOMPARE(rig.caption("waToken"), QStringLiteral("Access token (leave blank to keep)"));
        QCOMPARE(rig.caption("waCatalogToken"), QStringLiteral("Catalog token"));
        QCOMPARE(rig.edit("waVerifyToken")->text(), QStringLiteral("verify-me"));
        // The first two secrets went out with the save, and the verify token came in with the
        // loads and went back out. Neither direction may leave a trace in the log.
        for (const QString &secret :
             {QStringLiteral("app-pass-123"), QStringLiteral("wa-token-456"), QStringLiteral("verify-me")})
            QVERIFY2(!log.mentions(secret), qPrintable(secret));
    }

    void aPortThatIsNoNumberBlocksTheSave()
    {
        MessagingRig rig;
        QVERIFY(rig.openTab());
        rig.type("smtpPort", QStringLiteral("58x7"));
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        QTRY_VERIFY(rig.child<QLabel>("smtpPortError")->isVisible());
        QCOMPARE(rig.child<QLabel>("smtpPortError")->text(),
                 QStringLiteral("Enter the port as a whole number."));
        // A request sent by mistake would need a moment to reach the server, so the zero is
        // checked only after a short wait.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("PUT", "/messaging/settings"), 0);
        // An empty port is fine: the stored one stays.
        rig.type("smtpPort", QString());
        rig.server.reply("PUT", "/messaging/settings", Reply::json("{}"));
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("PUT", "/messaging/settings"), 1);
        // The key is left out, not sent as null or 0, and that is how the service is told to keep
        // its port.
        QVERIFY(!rig.bodies("PUT", "/messaging/settings")[0].contains("smtpPort"));
    }

    void aFailedSaveKeepsWhatWasTyped()
    {
        MessagingRig rig;
        rig.server.reply("PUT", "/messaging/settings",
                         Reply::json(R"({"error":"SMTP host is not allowed."})", 400));
        QVERIFY(rig.openTab());
        rig.type("smtpPass", QStringLiteral("app-pass-123"));
        rig.type("smtpHost", QStringLiteral("smtp.other.example"));
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("SMTP host is not allowed."));
        QCOMPARE(rig.edit("smtpPass")->text(), QStringLiteral("app-pass-123"));
        QCOMPARE(rig.edit("smtpHost")->text(), QStringLiteral("smtp.other.example"));
        // Still one load: a failed save must not read the settings again, since that would fill
        // the form anew and lose what was typed.
        QCOMPARE(rig.server.countOf("GET", "/messaging/settings"), 1);
        QVERIFY(rig.save()->isEnabled());
    }

    void aFailedLoadSaysSoAndSavesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body"); // "drop": no answer
        QTest::addColumn<QString>("message");
        // A refusal with its own error text is shown in those words alone. The other two failures
        // have no such text and get "Could not load messaging settings: " in front.
        QTest::newRow("refused") << 403 << R"({"error":"Only administrators."})"
                                 << "Only administrators.";
        QTest::newRow("no answer") << 0 << "drop"
                                   << "Could not load messaging settings: No connection to the server.";
        QTest::newRow("not an object")
            << 200 << "[]"
            << "Could not load messaging settings: Unexpected data: the messaging settings is not an object.";
    }
    void aFailedLoadSaysSoAndSavesNothing()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, message);
        MessagingRig rig;
        rig.server.reply("GET", "/messaging/settings",
                         body == "drop" ? Reply::drop() : Reply::json(body.toStdString(), status));
        // The tab is opened directly because openTab() would replace the failing answer with a
        // good one and then wait for a form that never gets ready.
        rig.open<MessagingManager>();
        QTRY_COMPARE(rig.state("messagingSettings"), ui::SettingsPage::State::failed);
        QCOMPARE(rig.child<QLabel>("emptyStateTitle")->text(), QStringLiteral("Could not load"));
        QCOMPARE(rig.failure("messagingSettings"), message);
        // The buttons are checked for being disabled as well as hidden, so a save from a form that
        // was never filled cannot be started by another way than the mouse.
        QVERIFY(!rig.save()->isVisible());
        QVERIFY(!rig.save()->isEnabled());
        QVERIFY(!rig.button("sendTest")->isEnabled());
        QVERIFY(!rig.button("syncProducts")->isEnabled());
        // "Retry" loads again.
        rig.server.reply("GET", "/messaging/settings", Reply::json(kStored));
        QTest::mouseClick(rig.button("emptyStateAction"), Qt::LeftButton);
        QVERIFY(rig.waitReady("messagingSettings"));
        QCOMPARE(rig.edit("emailFrom")->text(), QStringLiteral("shop@makola.example"));
        // Counted over the whole test, so neither the failure nor the loading again may have sent
        // a save.
        QCOMPARE(rig.server.countOf("PUT", "/messaging/settings"), 0);
    }

    void theTestEmail()
    {
        MessagingRig rig;
        rig.server.reply("POST", "/messaging/email", Reply::json(R"({"id":"m1"})"));
        QVERIFY(rig.openTab());
        // "Cancel" sends nothing.
        QTest::mouseClick(rig.button("sendTest"), Qt::LeftButton);
        QTRY_VERIFY(rig.testDialog());
        // The dialog opens with an address already filled in. The second run replaces it, to show
        // that the typed address is the one used.
        QCOMPARE(rig.testDialog()->findChild<QLineEdit *>(QStringLiteral("testEmailTo"))->text(),
                 QStringLiteral("shop@makola.example"));
        rig.testDialog()->findChild<QPushButton *>(QStringLiteral("cancelTestEmail"))->click();
        QTRY_VERIFY(!rig.testDialog());
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("POST", "/messaging/email"), 0);

        QTest::mouseClick(rig.button("sendTest"), Qt::LeftButton);
        QTRY_VERIFY(rig.testDialog());
        rig.testDialog()
            ->findChild<QLineEdit *>(QStringLiteral("testEmailTo"))
            ->setText(QStringLiteral(" ama@example.com "));
        rig.testDialog()->findChild<QPushButton *>(QStringLiteral("sendTestEmail"))->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Test email sent to ama@example.com"));
        const std::vector<boost::json::object> sent = rig.bodies("POST", "/messaging/email");
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(ServiceTabRig::textOf(sent[0], "to"), QStringLiteral("ama@example.com"));
        QCOMPARE(ServiceTabRig::textOf(sent[0], "subject"), QStringLiteral("Test email from Tandivo"));
    }

    // Each request is written as method and path with a space between; the test splits it and uses
    // both parts to prepare the answer and to count.
    void onePressOneRequest_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("request");
        QTest::newRow("save") << "save"
                              << "PUT /messaging/settings";
        QTest::newRow("sync products") << "syncProducts"
                                       << "POST /commerce/sync-catalog";
    }
    void onePressOneRequest()
    {
        QFETCH(QString, button);
        QFETCH(QString, request);
        MessagingRig rig;
        const QStringList r = request.split(' ');
        // The answer never comes, so the button stays in its busy state for as long as the test
        // looks at it. Had the request ended, a second press would rightly send another.
        rig.server.reply(r[0].toStdString(), r[1].toStdString(), Reply::hang());
        QVERIFY(rig.openTab());
        auto *b = rig.child<QPushButton>(qPrintable(button));
        QTest::mouseClick(b, Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf(r[0].toStdString(), r[1].toStdString()), 1);
        QVERIFY(!b->isEnabled());
        // The second press is tried with the mouse and with click(), and a disabled button must
        // ignore both. The wait after them gives a wrong request time to arrive.
        QTest::mouseClick(b, Qt::LeftButton);
        b->click();
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf(r[0].toStdString(), r[1].toStdString()), 1);
    }

    void theCatalogSyncReports()
    {
        MessagingRig rig;
        rig.server.reply("POST", "/commerce/sync-catalog",
                         Reply::json(R"({"synced":12,"warning":"3 product(s) have no public image URL."})"));
        QVERIFY(rig.openTab());
        QTest::mouseClick(rig.button("syncProducts"), Qt::LeftButton);
        // The warning follows the number on a line of its own, in the service's words, so a sync
        // that went through can still tell what needs attention.
        QTRY_COMPARE(rig.snack(), QStringLiteral("Synced 12 product(s) to WhatsApp catalog.\n"
                                                 "3 product(s) have no public image URL."));
        // The request carries an empty JSON object, with no list of products.
        QVERIFY(rig.bodies("POST", "/commerce/sync-catalog")[0].empty());
        QVERIFY(rig.button("syncProducts")->isEnabled());
    }

    void theWebhookFollowsASwitchOfServer()
    {
        MessagingRig rig;
        MessagingManager *tab = rig.openTab();
        QVERIFY(tab);
        auto *address = rig.child<QLabel>("webhookAddress");
        QCOMPARE(address->text(), rig.server.baseUrl() + QStringLiteral("/whatsapp/webhook"));
        // A second server stands for the new address. It is declared after the rig and so
        // destroyed before it, which is why the client is pointed back to the first server at the
        // end.
        StandinServer shop;
        shop.reply("GET", "/messaging/settings", Reply::json(kStored));
        rig.client.setBaseUrl(shop.baseUrl());
        // The same tab shown again, and the tab made anew, show the new address.
        tab->hide();
        tab->show();
        QCOMPARE(address->text(), shop.baseUrl() + QStringLiteral("/whatsapp/webhook"));
        rig.closeTop();
        QVERIFY(rig.openLoaded());
        // The label is looked up again, because the one held above belonged to the tab that has
        // just been closed.
        QCOMPARE(rig.child<QLabel>("webhookAddress")->text(),
                 shop.baseUrl() + QStringLiteral("/whatsapp/webhook"));
        // One load at the new server, made by the new tab. Showing the old tab again changed the
        // address but did not read the settings again.
        QCOMPARE(shop.countOf("GET", "/messaging/settings"), 1);
        rig.client.setBaseUrl(rig.server.baseUrl());
    }

    // The answer holds the verify token: never saved in the local cache, so
    // never shown from it either.
    void theAnswerIsNeverCached()
    {
        MessagingRig rig;
        // The cache lives shorter than the rig and its client, so the client is told to drop it
        // before the test ends.
        db::ResponseCache cache(rig.database);
        rig.client.setCache(&cache);
        QVERIFY(rig.openTab());
        // This path is one that is cached, and it is asked for after the messaging settings.
        // Without it, an empty cache could just mean that no save had run yet.
        rig.server.reply("GET", "/settings/rates", Reply::json("[]"));
        wait(rig.client.get(QStringLiteral("/settings/rates")));
        // Saves run in the background: the read that is cached shows they ended.
        QTRY_VERIFY(wait(cache.read(rig.client.cacheKey(QStringLiteral("/settings/rates"), {}))).has_value());
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QVERIFY(
            !wait(cache.read(rig.client.cacheKey(QStringLiteral("/messaging/settings"), {}))).has_value());
        rig.closeTop();
        rig.server.reply("GET", "/messaging/settings", Reply::drop());
        rig.open<MessagingManager>();
        // With the line dropped, a stored answer would have let the form open from the cache. The
        // failed state shows from the outside that there was none.
        QTRY_COMPARE(rig.state("messagingSettings"), ui::SettingsPage::State::failed);
        rig.client.setCache(nullptr);
    }

    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<QString>("hanging");
        QTest::newRow("the load") << "GET /messaging/settings";
        QTest::newRow("the save") << "PUT /messaging/settings";
        QTest::newRow("the sync") << "POST /commerce/sync-catalog";
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(QString, hanging);
        MessagingRig rig;
        const QStringList r = hanging.split(' ');
        // A hanging load can never become ready, so openTab() is no use here: it would set its own
        // answer and wait. The other two hang only after the tab has loaded well.
        if (r[0] == "GET") {
            rig.server.reply("GET", "/messaging/settings", Reply::hang());
            rig.open<MessagingManager>();
        } else {
            rig.server.reply(r[0].toStdString(), r[1].toStdString(), Reply::hang());
            QVERIFY(rig.openTab());
            QTest::mouseClick(rig.child<QPushButton>(r[0] == "PUT" ? "save" : "syncProducts"),
                              Qt::LeftButton);
        }
        // The tab may be closed only once the request has reached the server; closed earlier, the
        // test might pass without any request under way.
        QTRY_COMPARE(rig.server.countOf(r[0].toStdString(), r[1].toStdString()), 1);
        const size_t sent = rig.server.requests().size();
        rig.closeTop();
        QTest::qWait(50);
        // Closing the tab sends nothing more, neither the same request again nor another load.
        QCOMPARE(rig.server.requests().size(), sent);
        // The answer that never comes ends without anything shown.
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QCOMPARE(rig.snack(), QString());
    }

    // The settings screen shows each service tab's panel through its route.
    void theSettingsScreenShowsTheServiceTabs_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("path");
        QTest::newRow("messaging") << "messaging"
                                   << "messagingManager"
                                   << "/messaging/settings";
        QTest::newRow("payments") << "payments"
                                  << "paymentsManager"
                                  << "/payment-config";
        QTest::newRow("online store") << "onlineStore"
                                      << "commerceManager"
                                      << "/commerce/config";
    }
    void theSettingsScreenShowsTheServiceTabs()
    {
        QFETCH(QString, tab);
        QFETCH(QString, panel);
        QFETCH(QString, path);
        SettingsRig rig;
        // The routes are registered before the screen opens, since its service tabs are reached
        // through them. The plain settings rig is used because here the whole screen is opened,
        // not a tab by itself.
        settings::registerSettingsRoutes(rig.routes());
        rig.server.reply("GET", path.toStdString(), Reply::json("{}"));
        QVERIFY(rig.openWith());
        rig.chooseTab(qPrintable(tab));
        // There is no waiting here: the panel must exist as soon as the click returns, while its
        // request may still be on the way.
        QVERIFY(rig.maybeChild<QWidget>(qPrintable(panel)));
        QTRY_COMPARE(rig.server.countOf("GET", path.toStdString()), 1);
        // Built anew, and loaded again, each time the tab is chosen.
        rig.chooseTab("business");
        rig.chooseTab(qPrintable(tab));
        QTRY_COMPARE(rig.server.countOf("GET", path.toStdString()), 2);
    }
};

QTEST_MAIN(TestMessagingSettingsScreen)
#include "tst_messaging_settings_screen.moc"
