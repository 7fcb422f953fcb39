// The online store tab driven as an administrator would, against the
// in-process stand-in: the connector's settings with the key and secret
// never shown, sent only when typed (spaces alone leave the stored ones
// alone) and emptied after a save while the hints follow the service; the
// two jobs reported in the order of their answers, the last import time
// following them; one save or job at a time; a failed load that blocks the
// save and the jobs; a failed save or job that keeps the form; closed while
// a request waits.
#include "service_tab_rig.h"

#include "features/settings/integrations/online_store_screen.h"

#include <QLineEdit>

using namespace tandivo;
using namespace tandivo::test;
using settings::CommerceManager;

namespace {

// The held configuration carries a wooKey value on purpose, so an empty key field proves that the
// screen ignores it. One flag is true and the other false, which lets a single load show both
// hints: the stored one for the key and the example one for the secret.
const std::string kConnected = "{\"wooEnabled\":true,\"wooUrl\":\"https://"
                               "shop.makola.example\",\"hasWooKey\":true,\"hasWooSecret\":false,"
                               R"("lastOrderSync":"2026-12-15T08:00:00Z","wooKey":"ck_should_never_show"})";

const QString kStoredHint = QStringLiteral("•••••• (saved — leave blank to keep)");

// Adds shorthands over ServiceTabRig and no state of its own; what a test sets up lives in the
// rig's server and the opened tab.
struct StoreRig : ServiceTabRig
{
    // Gives nullptr when the page does not become ready, so callers wrap the call in QVERIFY and
    // stop there. It registers its own answer for the load; a test that needs another sequence of
    // answers, a failure or a hanging load calls open directly.
    CommerceManager *openTab(const std::string &held = kConnected)
    {
        // The answer has to be in place before the tab opens, because opening starts the load.
        server.reply("GET", "/commerce/config", Reply::json(held));
        auto *tab = open<CommerceManager>();
        return waitReady("onlineStoreSettings") ? tab : nullptr;
    }
    QPushButton *push() const { return button("pushProducts"); }
    QPushButton *importNow() const { return button("importOrders"); }
    // The saves and jobs sent.
    int changes() const
    {
        // The sum covers the three requests that change something, so a total of 1 after one press
        // also proves that neither of the other two was sent.
        return server.countOf("PUT", "/commerce/config") +
               server.countOf("POST", "/commerce/woo/sync-products") +
               server.countOf("POST", "/commerce/woo/import-orders");
    }
    QString lastImport() const
    {
        // A hidden line reads as empty text, so comparing with QString() checks that no import
        // time is on show. In Qt isVisible is also false while a parent is hidden, so the tab must
        // be open and shown for the text to come back.
        auto *line = child<QLabel>("lastOrderImport");
        return line->isVisible() ? line->text() : QString();
    }
};

} // namespace

class TestOnlineStoreScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showsTheConnectorButNoSecret()
    {
        StoreRig rig;
        QVERIFY(rig.openTab());
        QVERIFY(rig.box("wooEnabled")->isChecked());
        QCOMPARE(rig.edit("wooUrl")->text(), QStringLiteral("https://shop.makola.example"));
        // The loaded answer did contain a key, so this is not empty for lack of data.
        QVERIFY(rig.edit("wooKey")->text().isEmpty());
        QVERIFY(rig.edit("wooSecret")->text().isEmpty());
        // The key stays readable while it is typed; the secret is masked.
        QCOMPARE(rig.edit("wooKey")->echoMode(), QLineEdit::Normal);
        QCOMPARE(rig.edit("wooSecret")->echoMode(), QLineEdit::Password);
        QCOMPARE(rig.edit("wooKey")->placeholderText(), kStoredHint);
        // hasWooSecret is false in the loaded answer, so the field shows a sample of the format
        // instead of the stored hint.
        QCOMPARE(rig.edit("wooSecret")->placeholderText(), QStringLiteral("cs_…"));
        // The time appears exactly as the service sent it, with no conversion to local time.
        QCOMPARE(rig.lastImport(), QStringLiteral("Last order import: 2026-12-15T08:00:00Z"));
        QCOMPARE(rig.save()->text(), QStringLiteral("Save settings"));
        QVERIFY(rig.push()->isEnabled());
        QVERIFY(rig.importNow()->isEnabled());
    }

    void saveSendsOnlyTypedCredentialsThenEmptiesThem_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("secret");
        // The mark keeps a field left out of the request apart from one sent as empty text, which
        // would be a different instruction to the service.
        QTest::addColumn<QString>("sentKey"); // "-": not sent
        QTest::addColumn<QString>("sentSecret");
        // Tabs are trimmed like spaces: "\tcs_new " goes out as "cs_new".
        QTest::newRow("both typed, spaces around") << " ck_new "
                                                   << "\tcs_new "
                                                   << "ck_new"
                                                   << "cs_new";
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "-"
                                       << "-";
        // Trimming leaves nothing, so the fields count as untyped and are left out.
        QTest::newRow("spaces alone keep the stored ones") << "   "
                                                           << "  "
                                                           << "-"
                                                           << "-";
        // Key and secret are decided separately: typing one does not pull the other, empty, into
        // the request.
        QTest::newRow("key only") << "ck_2"
                                  << ""
                                  << "ck_2"
                                  << "-";
    }
    // Follows one save from the typed form through the request body to the reload, then checks the
    // form against the second configuration.
    void saveSendsOnlyTypedCredentialsThenEmptiesThem()
    {
        QFETCH(QString, key);
        QFETCH(QString, secret);
        QFETCH(QString, sentKey);
        QFETCH(QString, sentSecret);
        StoreRig rig;
        // The first load gets kConnected and the one after the save gets the second text, where
        // hasWooSecret has turned true and lastOrderSync is missing. Those differences show that
        // the form was filled again from the service.
        rig.answerThenChange(
            "/commerce/config", kConnected,
            "{\"wooEnabled\":false,\"wooUrl\":\"https://shop.makola.example\",\"hasWooKey\":true,"
            R"("hasWooSecret":true})");
        rig.server.reply("PUT", "/commerce/config", Reply::json(R"({"ok":true})"));
        // Opened directly, since openTab would register a single answer for the same address in
        // place of the sequence above.
        rig.open<CommerceManager>();
        QVERIFY(rig.waitReady("onlineStoreSettings"));
        rig.type("wooKey", key);
        rig.type("wooSecret", secret);
        // The outer spaces are dropped but the closing slash is kept, as the check on the sent
        // address shows.
        rig.type("wooUrl", QStringLiteral(" https://shop.makola.example/ "));
        // The box starts checked from the first load, so one click turns it off and the request
        // must carry false.
        rig.box("wooEnabled")->click();
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        // Waiting for the message first ensures that a PUT has been recorded; calling back() on an
        // empty list would be undefined.
        QTRY_COMPARE(rig.snack(), QStringLiteral("Online store settings saved"));
        const boost::json::object sent = rig.bodies("PUT", "/commerce/config").back();
        QCOMPARE(ServiceTabRig::textOf(sent, "wooKey"), sentKey);
        QCOMPARE(ServiceTabRig::textOf(sent, "wooSecret"), sentSecret);
        QCOMPARE(ServiceTabRig::textOf(sent, "wooUrl"), QStringLiteral("https://shop.makola.example/"));
        QCOMPARE(sent.at("wooEnabled").as_bool(), false);
        // The first GET is the opening load and the second is the reload after the save. The count
        // rises when a request arrives, not when it is answered, so the page is awaited again
        // before its fields are read.
        QTRY_COMPARE(rig.server.countOf("GET", "/commerce/config"), 2);
        QVERIFY(rig.waitReady("onlineStoreSettings"));
        QVERIFY(rig.edit("wooKey")->text().isEmpty());
        QVERIFY(rig.edit("wooSecret")->text().isEmpty());
        // The hint was the sample before the save; it changes because the reloaded flag is now
        // true.
        QCOMPARE(rig.edit("wooSecret")->placeholderText(), kStoredHint);
        // The second answer has no import time, so the line from the first load must be gone.
        QCOMPARE(rig.lastImport(), QString());
    }

    void jobsReportTheirAnswerInOrder_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("report");
        // The field names are arbitrary, which shows that the report is built from whatever the
        // answer holds: each value, then its name, joined by commas.
        QTest::newRow("push") << "pushProducts"
                              << "/commerce/woo/sync-products"
                              << R"({"x":3,"y":5})"
                              << "Products synced: 3 x, 5 y";
        // "skipped" comes before "imported" here, the reverse of alphabetical order, so a report
        // built from sorted fields would fail this row.
        QTest::newRow("import") << "importOrders"
                                << "/commerce/woo/import-orders"
                                << R"({"skipped":1,"imported":4})"
                                << "Imported: 1 skipped, 4 imported";
        // With no fields the report is just its opening words, including the space at the end.
        QTest::newRow("empty answer") << "importOrders"
                                      << "/commerce/woo/import-orders"
                                      << "{}"
                                      << "Imported: ";
    }
    void jobsReportTheirAnswerInOrder()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(QString, answer);
        QFETCH(QString, report);
        StoreRig rig;
        // The import time moves from 08:00 to 09:15 between the two loads, so the later check can
        // pass only if the second answer reached the screen.
        rig.answerThenChange("/commerce/config", kConnected,
                             R"({"wooEnabled":true,"lastOrderSync":"2026-12-15T09:15:00Z"})");
        rig.server.reply("POST", path.toStdString(), Reply::json(answer.toStdString()));
        rig.open<CommerceManager>();
        QVERIFY(rig.waitReady("onlineStoreSettings"));
        QTest::mouseClick(rig.button(qPrintable(button)), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), report);
        // A job is started by its address alone; its request body has no fields.
        QVERIFY(rig.bodies("POST", path.toStdString())[0].empty());
        // Loaded again: the last import time follows the job.
        QTRY_COMPARE(rig.server.countOf("GET", "/commerce/config"), 2);
        QVERIFY(rig.waitReady("onlineStoreSettings"));
        QCOMPARE(rig.lastImport(), QStringLiteral("Last order import: 2026-12-15T09:15:00Z"));
        // Starting a job must not save the form as a side effect.
        QCOMPARE(rig.server.countOf("PUT", "/commerce/config"), 0);
    }

    // One busy flag: while a save or a job runs, the save and both jobs are off.
    void oneSaveOrJobAtATime_data()
    {
        QTest::addColumn<QString>("pressed");
        // Method and path share one text, split at the space below, so that one row describes both
        // what to hang and what to count.
        QTest::addColumn<QString>("request");
        QTest::newRow("save") << "save"
                              << "PUT /commerce/config";
        QTest::newRow("push") << "pushProducts"
                              << "POST /commerce/woo/sync-products";
        QTest::newRow("import") << "importOrders"
                                << "POST /commerce/woo/import-orders";
    }
    void oneSaveOrJobAtATime()
    {
        QFETCH(QString, pressed);
        QFETCH(QString, request);
        StoreRig rig;
        const QStringList r = request.split(' ');
        // The request is left without an answer, which holds the screen in its busy state for as
        // long as the checks need. openTab registers just the GET, so this entry stays in force.
        rig.server.reply(r[0].toStdString(), r[1].toStdString(), Reply::hang());
        QVERIFY(rig.openTab());
        QTest::mouseClick(rig.button(qPrintable(pressed)), Qt::LeftButton);
        // Once the request has arrived the screen is surely busy, and the state of the buttons can
        // be checked without a race.
        QTRY_COMPARE(rig.server.countOf(r[0].toStdString(), r[1].toStdString()), 1);
        // The cast gives all three entries one type, which a braced list in a range-for needs.
        for (QPushButton *b : {static_cast<QPushButton *>(rig.save()), rig.push(), rig.importNow()})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QCOMPARE(rig.save()->text(), QStringLiteral("Working…"));
        // QPushButton::click does nothing on a disabled button, so a further request would appear
        // only if one of them were still live.
        for (QPushButton *b : {static_cast<QPushButton *>(rig.save()), rig.push(), rig.importNow()})
            b->click();
        // There is no event to wait for when nothing should happen, so a stray request is given
        // time to arrive before the count.
        QTest::qWait(100);
        QCOMPARE(rig.changes(), 1);
    }

    void aFailedJobKeepsTheForm()
    {
        StoreRig rig;
        // The text in the error field is what the administrator sees, even with a 502 status.
        rig.server.reply("POST", "/commerce/woo/sync-products",
                         Reply::json(R"({"error":"The store did not answer."})", 502));
        QVERIFY(rig.openTab());
        rig.type("wooKey", QStringLiteral("ck_typed"));
        QTest::mouseClick(rig.push(), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("The store did not answer."));
        // The key was typed but not saved, so it must survive a job that failed.
        QCOMPARE(rig.edit("wooKey")->text(), QStringLiteral("ck_typed"));
        QVERIFY(rig.push()->isEnabled());
        QVERIFY(rig.save()->isEnabled());
        QCOMPARE(rig.save()->text(), QStringLiteral("Save settings"));
        // Still just the opening load: a reload after the failure would empty the typed key.
        QCOMPARE(rig.server.countOf("GET", "/commerce/config"), 1);
    }

    void aFailedSaveKeepsWhatWasTyped()
    {
        StoreRig rig;
        // The quotes are escaped twice, once for C++ and once for JSON, so that the message
        // reaches the screen with plain quotes around wooUrl.
        rig.server.reply("PUT", "/commerce/config",
                         Reply::json("{\"error\":\"\\\"wooUrl\\\" must be a web address.\"}", 400));
        QVERIFY(rig.openTab());
        // The form sends this address as it is; the refusal comes from the service, not from a
        // check on the screen.
        rig.type("wooUrl", QStringLiteral("shop"));
        rig.type("wooSecret", QStringLiteral("cs_typed"));
        QTest::mouseClick(rig.save(), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("\"wooUrl\" must be a web address."));
        // The secret is emptied after a successful save, but here it must stay so that the
        // administrator can correct the address and press again.
        QCOMPARE(rig.edit("wooSecret")->text(), QStringLiteral("cs_typed"));
        QCOMPARE(rig.edit("wooUrl")->text(), QStringLiteral("shop"));
    }

    // Saving over a configuration that was never read would switch the
    // connector off and empty the store's address.
    void aFailedLoadSaysSoAndStartsNothing_data()
    {
        QTest::addColumn<QString>("body"); // "drop": no answer
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << R"({"error":"Not allowed here."})"
                                 << "Not allowed here.";
        QTest::newRow("no answer") << "drop"
                                   << "No connection to the server.";
    }
    void aFailedLoadSaysSoAndStartsNothing()
    {
        QFETCH(QString, body);
        QFETCH(QString, message);
        StoreRig rig;
        // The word "drop" picks a lost connection; anything else is sent as the body of a 409,
        // whose error text becomes the message.
        rig.server.reply("GET", "/commerce/config",
                         body == "drop" ? Reply::drop() : Reply::json(body.toStdString(), 409));
        // openTab waits for a ready page, a state that this load does not reach.
        rig.open<CommerceManager>();
        QTRY_COMPARE(rig.state("onlineStoreSettings"), ui::SettingsPage::State::failed);
        QCOMPARE(rig.failure("onlineStoreSettings"), message);
        for (QPushButton *b : {static_cast<QPushButton *>(rig.save()), rig.push(), rig.importNow()}) {
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            // Being disabled is not enough: after a failed load the buttons are not shown either.
            QVERIFY2(!b->isVisible(), qPrintable(b->objectName()));
        }
        // Calls the page's save directly, past the hidden button, to show that the page itself
        // refuses and reports false.
        QVERIFY(!wait(rig.child<ui::SettingsPage>("onlineStoreSettings")->save()));
        QTest::qWait(50);
        QCOMPARE(rig.changes(), 0);
    }

    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<QString>("hanging");
        QTest::newRow("the load") << "GET /commerce/config";
        QTest::newRow("the save") << "PUT /commerce/config";
        QTest::newRow("a job") << "POST /commerce/woo/import-orders";
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(QString, hanging);
        StoreRig rig;
        const QStringList r = hanging.split(' ');
        // The hanging load cannot go through openTab, which would register its own answer for the
        // GET and wait for a ready page.
        if (r[0] == "GET") {
            rig.server.reply("GET", "/commerce/config", Reply::hang());
            rig.open<CommerceManager>();
        } else {
            rig.server.reply(r[0].toStdString(), r[1].toStdString(), Reply::hang());
            QVERIFY(rig.openTab());
            QTest::mouseClick(rig.button(r[0] == "PUT" ? "save" : "importOrders"), Qt::LeftButton);
        }
        // The tab may be closed only once its request has reached the server; otherwise the test
        // would not cover an answer still on its way.
        QTRY_COMPARE(rig.server.countOf(r[0].toStdString(), r[1].toStdString()), 1);
        rig.closeTop();
        // Released after the close, so the request ends when its tab is already gone.
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QTest::qWait(50);
        // A closed tab must not report the outcome of its request, be it a load, a save or a job.
        QCOMPARE(rig.snack(), QString());
    }
};

// The test class uses Q_OBJECT inside a .cpp file, so the generated moc file has to be included
// below for the program to link.
QTEST_MAIN(TestOnlineStoreScreen)
#include "tst_online_store_screen.moc"
