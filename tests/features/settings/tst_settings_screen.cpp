// The settings screen driven as its users would, against the in-process
// stand-in: the tab strip by role and business type, one set of business
// edits across the tabs with one save, what the save sends, the checks that
// block it, a failed load that blocks every save, failed saves that keep the
// form, the logo, the kiosk links, leaving with unsaved edits, and the
// screen closed while its requests hang.
#include "settings_rig.h"

#include "features/settings/business/logo_row.h"
#include "features/settings/settings_routes.h"

#include "core/json_writer.h"
#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/cash_route_types.h"
#include "shared/navigation/routes/pricing_route_types.h"
#include "shared/navigation/routes/settings_route_types.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"

#include "confirm_answer.h"

#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::test;
using settings::SettingsScreen;

namespace {

// Tab labels in the order shown, joined the way the rig reports the strip. Rows for restaurants
// and hotels append their extra tabs, so these eight are what every administrator is expected to
// see.
const QString kAdminTabs =
    QStringLiteral("Business|Hardware|Users|Offers & Vouchers|Messaging|Payments|Online Store|Data");

// Draws a small filled square and encodes it as PNG in memory, then as Base64. The logo tests thus
// get a real, decodable picture without needing a file on disk.
QString pngBase64()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// Puts braces around ready-made JSON members, so the caller brings the quotes and commas:
// "demo":true becomes {"demo":true}. Nothing is escaped here.
std::string settingsWith(const QString &members)
{
    return QString(QLatin1Char('{') + members + QLatin1Char('}')).toStdString();
}

// Gathers the link labels in the order the page holds them, so a comparison also checks that they
// follow the order of the addresses received.
QStringList kioskLinks(const SettingsRig &rig)
{
    QStringList links;
    for (QLabel *l : rig.navigator.top()->findChildren<QLabel *>(QStringLiteral("kioskLink")))
        links << l->text();
    return links;
}

// A panel with something typed that was not saved.
QWidget *panelWithUnsavedEdits()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("usersPanel"));
    // The form is a child of the panel, so it is destroyed with it and can be found from it.
    auto *form = new ui::Form(panel);
    auto *name = new ui::FormField(QStringLiteral("name"), QStringLiteral("Name"), panel);
    form->addField(name);
    // Text typed into the form and never saved is what makes leaving this tab ask in
    // leavingWithUnsavedEditsAsks().
    name->edit()->setText(QStringLiteral("Kofi"));
    return panel;
}

} // namespace

class TestSettingsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the exact role "ADMIN" gets the strip; the restaurant and hotel
    // tabs follow the business type, compared without case.
    void theStripByRoleAndBusinessType_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("type"); // "-": none
        QTest::addColumn<QString>("segments");
        QTest::newRow("admin, retail") << "ADMIN"
                                       << "retail" << kAdminTabs;
        QTest::newRow("admin, no type") << "ADMIN"
                                        << "-" << kAdminTabs;
        QTest::newRow("admin, restaurant") << "ADMIN"
                                           << "restaurant" << kAdminTabs + "|Restaurant";
        QTest::newRow("admin, Restaurant") << "ADMIN"
                                           << "Restaurant" << kAdminTabs + "|Restaurant";
        // A hotel gets two tabs more, and the first is labelled "Restaurant & Bar", whereas a
        // restaurant's own tab is just "Restaurant".
        QTest::newRow("admin, hotel") << "ADMIN"
                                      << "hotel" << kAdminTabs + "|Restaurant & Bar|Hotel";
        QTest::newRow("admin, HOTEL") << "ADMIN"
                                      << "HOTEL" << kAdminTabs + "|Restaurant & Bar|Hotel";
        QTest::newRow("admin, rental") << "ADMIN"
                                       << "rental" << kAdminTabs;
        // The empty string stands for no strip at all. The type is a hotel, so a strip shown by
        // mistake would have something extra to show.
        QTest::newRow("role admin in lower case") << "admin"
                                                  << "hotel"
                                                  << "";
        QTest::newRow("manager") << "MANAGER"
                                 << "hotel"
                                 << "";
        QTest::newRow("cashier") << "CASHIER"
                                 << "restaurant"
                                 << "";
    }
    void theStripByRoleAndBusinessType()
    {
        QFETCH(QString, role);
        QFETCH(QString, type);
        QFETCH(QString, segments);
        SettingsRig rig(role);
        // The "-" row opens with an empty object, so the member is truly absent instead of being
        // an empty string.
        QVERIFY(rig.openWith(type == "-" ? "{}" : settingsWith("\"businessType\":\"" + type + "\"")));
        QCOMPARE(rig.segments(), segments);
        // Everybody edits and saves the business form.
        QVERIFY(rig.child<QToolButton>("barSave")->isVisible());
        QVERIFY(rig.child<QToolButton>("barSave")->isEnabled());
        QVERIFY(rig.button("saveSettings")->isVisible());
        QVERIFY(rig.edit("shopName")->isVisible());
    }

    void theSaveActionsShowOnTheFormTabsOnly()
    {
        SettingsRig rig;
        // Only a hotel has both the restaurant and the hotel tab, so this type lets the loop below
        // visit every tab without a save button.
        QVERIFY(rig.openWith(settingsWith(R"("businessType":"hotel")")));
        auto *barSave = rig.child<QToolButton>("barSave");
        for (const char *tab :
             {"users", "offers", "messaging", "payments", "onlineStore", "data", "restaurant", "hotel"}) {
            rig.chooseTab(tab);
            QCOMPARE(rig.currentTab(), QString::fromLatin1(tab));
            // The tab's name is the failure message, since otherwise the report would not say
            // which pass of the loop failed.
            QVERIFY2(!barSave->isVisible(), tab);
            if (rig.currentTab() == QLatin1String("data"))
                QCOMPARE(rig.child<QLabel>("dataText")->text(),
                         QStringLiteral("Data import/export is available in the web app."));
        }
        // These two tabs edit the business settings together, so the app bar's save has to come
        // back on both.
        rig.chooseTab("hardware");
        QVERIFY(barSave->isVisible());
        rig.chooseTab("business");
        QVERIFY(barSave->isVisible());
    }

    // A registered panel is made anew each time its tab is chosen; a tab
    // whose panel nobody registered stays empty.
    void managerTabsComeFromTheirRoutes()
    {
        SettingsRig rig;
        // Counts how often the route builds its panel. The check for 2 at the end tells a fresh
        // panel from one that was kept and shown again.
        int made = 0;
        rig.routes().addRoute<PricingManagerRoute>([&made](AppScope &, const PricingManagerRoute &) {
            ++made;
            auto *panel = new QLabel(QStringLiteral("offers"));
            panel->setObjectName(QStringLiteral("offersPanel"));
            return panel;
        });
        QVERIFY(rig.openWith());
        rig.chooseTab("offers");
        QVERIFY(rig.child<QLabel>("offersPanel"));
        rig.chooseTab("users");
        QCOMPARE(rig.currentTab(), QStringLiteral("users"));
        // No route was added for the users tab, so it opens blank; the offers panel must be gone
        // by then, not merely hidden.
        QVERIFY(!rig.maybeChild<QLabel>("offersPanel"));
        rig.chooseTab("offers");
        QCOMPARE(made, 2);
    }

    void aDemoAccountsTypeSwitchChangesTheStripAtOnce()
    {
        SettingsRig rig;
        QVERIFY(rig.openWith(settingsWith(R"("businessType":"Retail","demo":true)")));
        auto *type = rig.child<QComboBox>("businessType");
        QCOMPARE(type->currentText(), QStringLiteral("Retail"));
        // The drop-down gets the focus first, as it would when worked by keyboard.
        type->setFocus();
        // Four steps down lead from "Retail" to "Hotel". The one step up to "Restaurant" and the
        // three after it undo them exactly, so the numbers here depend on the order of the types
        // in the list.
        for (int i = 0; i < 4; ++i) // to "Hotel"
            QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentText(), QStringLiteral("Hotel"));
        // The strip follows the choice in the drop-down, although nothing has been saved yet.
        QCOMPARE(rig.segments(), kAdminTabs + "|Restaurant & Bar|Hotel");
        QCOMPARE(rig.child<QLabel>("typePointer")->text(),
                 QStringLiteral(
                     "Save, then use the Hotel tab (top of Settings) to add your room types and rooms."));
        QTest::keyClick(type, Qt::Key_Up); // "Restaurant"
        QCOMPARE(rig.segments(), kAdminTabs + "|Restaurant");
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(type, Qt::Key_Up);
        QCOMPARE(type->currentText(), QStringLiteral("Retail"));
        QCOMPARE(rig.segments(), kAdminTabs);
        // The hint belongs to types that have a tab of their own to set up, so it goes away for
        // "Retail".
        QVERIFY(!rig.child<QLabel>("typePointer")->isVisible());
        // All these switches were local; choosing a type must not send a save by itself.
        QCOMPARE(rig.puts(), 0);
    }

    // The business type as read: a demonstration account picks it from the
    // eight types (an inexact one shows no choice and is sent back as it
    // was), any other account sees it locked.
    void theBusinessTypeAsHeld_data()
    {
        QTest::addColumn<QString>("members");
        QTest::addColumn<QString>("shown"); // the drop-down's text, or the locked box's
        QTest::addColumn<QString>("sent");  // "-": no member
        // "hotel" does not match the entry "Hotel" exactly, so the drop-down shows nothing. The
        // save must still return "hotel" and not wipe the type because no entry is chosen.
        QTest::newRow("demo, lower-case hotel") << R"("demo":true,"businessType":"hotel")"
                                                << ""
                                                << "hotel";
        QTest::newRow("demo, Pharmacy") << R"("demo":true,"businessType":"Pharmacy")"
                                        << "Pharmacy"
                                        << "Pharmacy";
        QTest::newRow("demo, none") << R"("demo":true)"
                                    << ""
                                    << "-";
        QTest::newRow("locked, none") << R"("demo":false)"
                                      << "Not set"
                                      << "-";
        // Shown the same as a missing type, but saved differently: an empty string goes back as an
        // empty string, while a missing member stays out of the body.
        QTest::newRow("locked, empty") << R"("businessType":"")"
                                       << "Not set"
                                       << "";
        QTest::newRow("locked, rental") << R"("businessType":"rental")"
                                        << "rental"
                                        << "rental";
    }
    void theBusinessTypeAsHeld()
    {
        QFETCH(QString, members);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        SettingsRig rig;
        QVERIFY(rig.openWith(settingsWith(members)));
        // Derived from the row's text, so a row has to write the member exactly as "demo":true,
        // without spaces.
        const bool demo = members.contains("\"demo\":true");
        auto *choice = rig.child<QComboBox>("businessType");
        auto *locked = rig.edit("businessTypeShown");
        // Both widgets exist for every account, and only one of them shows. The test therefore
        // compares visibility and not presence.
        QCOMPARE(choice->isVisible(), demo);
        QCOMPARE(locked->isVisible(), !demo);
        QCOMPARE(demo ? choice->currentText() : locked->text(), shown);
        QVERIFY(!locked->actions().isEmpty()); // the lock
        rig.button("saveSettings")->click();
        QTRY_COMPARE(rig.puts(), 1);
        const boost::json::object body = rig.sent();
        // A missing member and an empty one are different results here, so the "-" rows check that
        // the key is absent.
        if (sent == "-")
            QVERIFY(!body.contains("businessType"));
        else
            QCOMPARE(QString::fromStdString(std::string(body.at("businessType").as_string())), sent);
    }

    // The Business tab and the customer display block are one set of edits:
    // they survive other tabs, and every save sends them all.
    void businessEditsSurviveOtherTabsAndEverySaveSendsThem_data()
    {
        QTest::addColumn<QString>("saveWith");
        QTest::newRow("the Hardware tab's button") << "saveDisplaySettings";
        QTest::newRow("the app bar on the Hardware tab") << "barSave";
    }
    void businessEditsSurviveOtherTabsAndEverySaveSendsThem()
    {
        QFETCH(QString, saveWith);
        SettingsRig rig;
        QVERIFY(rig.openWith());
        QLineEdit *name = rig.edit("shopName");
        // Selecting everything makes the typing replace the old name; otherwise the new text would
        // be added to it.
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Makola Mart Ltd"));
        rig.chooseTab("users");
        rig.chooseTab("business");
        QCOMPARE(rig.edit("shopName")->text(), QStringLiteral("Makola Mart Ltd"));

        rig.chooseTab("hardware");
        // The details stay hidden until the customer display is switched on, and the click below
        // must reveal them at once.
        QVERIFY(rig.child<QWidget>("displayDetails")->isHidden());
        rig.box("customerDisplayEnabled")->click();
        QVERIFY(rig.child<QWidget>("displayDetails")->isVisible());
        // The spaces around the number must be gone from the request; the check below expects the
        // digits alone.
        QTest::keyClicks(rig.edit("momoNumber"), QStringLiteral(" 0244000111 "));
        // One of the two buttons is a tool button and the other is not, so the lookup uses their
        // common base class.
        rig.child<QAbstractButton>(qPrintable(saveWith))->click();
        QTRY_COMPARE(rig.puts(), 1);
        const boost::json::object body = rig.sent();
        QCOMPARE(body.at("shopName"), boost::json::value("Makola Mart Ltd"));
        // The city was never touched, yet it is sent: a save carries the whole form and not just
        // the changes.
        QCOMPARE(body.at("city"), boost::json::value("Accra"));
        QCOMPARE(body.at("customerDisplayEnabled"), boost::json::value(true));
        QCOMPARE(body.at("momoNumber"), boost::json::value("0244000111"));
        // Saved: the held settings change at once and the screen closes.
        QTRY_COMPARE(rig.snack(), QStringLiteral("Settings saved"));
        // A depth of 1 leaves only the page the settings screen was opened from.
        QTRY_COMPARE(rig.navigator.depth(), 1);
        QCOMPARE(rig.scope.settings().settings().shopName, QStringLiteral("Makola Mart Ltd"));
        QVERIFY(rig.scope.settings().settings().customerDisplayEnabled);
    }

    // What the service sent is what goes back, by the rules of each field:
    // in the record's order, with its defaults, never the service's own members.
    void theSaveBodyInKeyOrderWithItsDefaults()
    {
        SettingsRig rig;
        // Members the form should not return (tenantSlug, demo) are mixed with values it does not
        // understand (an unknown template, a logo that is no Base64). The first kind must vanish
        // from the save, the second must go back unchanged.
        QVERIFY(rig.openWith(
            R"({"shopName":"Old","receiptFooter":"Bye","currency":"USD","tenantSlug":"ama","demo":false,)"
            R"("docTemplate":"fancy","adImages":["x.png"],"logoData":"@@@","loyaltyEnabled":true,)"
            R"("momoCode":" 597123 ","allowNegativeStock":false})"));
        // A template this version does not know shows no mark.
        QVERIFY(!rig.child<QRadioButton>("docTemplate_classic")->isChecked());
        // The receipt template was not in the answer at all, so its default, classic, is marked.
        QVERIFY(rig.child<QRadioButton>("receiptTemplate_classic")->isChecked());
        // Emptied fields are not sent empty where a default exists: the name becomes "My Shop",
        // the footer "Thank you!", and a currency of blanks "GHS". Fields without such a default,
        // like the city, go out as empty strings.
        rig.edit("shopName")->clear();
        rig.edit("receiptFooter")->clear();
        rig.edit("currency")->setText(QStringLiteral("  "));
        QLineEdit *earn = rig.edit("loyaltyEarnPerCurrency");
        // The answer had no earning figure, so the default of 1 is shown, written with a decimal.
        QCOMPARE(earn->text(), QStringLiteral("1.0"));
        earn->clear();
        QTest::keyClicks(earn, QStringLiteral("2.5"));
        // An emptied figure counts as not given and is sent as its default, 0.01. It does not
        // block the save the way an unreadable one does.
        rig.edit("loyaltyRedeemValue")->clear();
        rig.chooseTab("hardware");
        // Three lines, the middle one blank and the first with spaces around it, must become
        // exactly two addresses, trimmed and in order.
        rig.child<QPlainTextEdit>("adImages")
            ->setPlainText(QStringLiteral("  https://a.example/1.png \n\nhttps://a.example/2.png"));
        rig.chooseTab("business");
        QTest::keyClick(rig.edit("city"), Qt::Key_Return); // Enter saves
        QTRY_COMPARE(rig.puts(), 1);
        // The full text is compared, so a changed order, an extra member or a different number
        // format fails here even if every value is right. Note 2.5 as a number and momoCode
        // without its spaces.
        QCOMPARE(QString::fromStdString(rig.sentText()),
                 QStringLiteral(
                     R"({"shopName":"My Shop","addressLine":"","city":"","phone":"","email":"","website":"",)"
                     R"("receiptFooter":"Thank you!","docTemplate":"fancy","receiptTemplate":"classic",)"
                     R"("taxInclusive":false,"customerDisplayEnabled":false,"shipmentsEnabled":false,)"
                     R"("selfServiceEnabled":false,"allowNegativeStock":false,"notifyDebtWhatsapp":false,)"
                     R"("momoNumber":"","momoName":"","momoCode":"597123","loyaltyEnabled":true,)"
                     R"("loyaltyEarnPerCurrency":2.5,"loyaltyRedeemValue":0.01,"adHeadline":"",)"
                     R"("adImages":["https://a.example/1.png","https://a.example/2.png"],"currency":"GHS",)"
                     R"("logoData":"@@@"})"));
    }

    void templateRowsChooseTheirKey()
    {
        SettingsRig rig;
        QVERIFY(rig.openWith(settingsWith(R"("docTemplate":"modern","receiptTemplate":"compact")")));
        QVERIFY(rig.child<QRadioButton>("docTemplate_modern")->isChecked());
        QVERIFY(rig.child<QRadioButton>("receiptTemplate_compact")->isChecked());
        // Choosing one template must not disturb the other group, so the receipt template is
        // checked below as well and must still be "compact".
        rig.child<QRadioButton>("docTemplate_notebook")->click();
        rig.button("saveSettings")->click();
        QTRY_COMPARE(rig.puts(), 1);
        QCOMPARE(rig.sent().at("docTemplate"), boost::json::value("notebook"));
        QCOMPARE(rig.sent().at("receiptTemplate"), boost::json::value("compact"));
    }

    // A loyalty figure that does not read, or a negative one, is named on its
    // field and blocks the save, wherever the save was asked for; nothing is
    // sent in its place.
    void anUnreadableOrNegativeFigureBlocksTheSave_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("fromHardware");
        QTest::addColumn<bool>("loyaltyOff");
        const QString unreadable = QStringLiteral("Enter a number such as 1 or 0.5");
        const QString negative = QStringLiteral("Enter a number of 0 or more");
        QTest::newRow("points not a number") << "loyaltyEarnPerCurrency"
                                             << "abc" << unreadable << false << false;
        // The comma is not taken as a decimal sign. The value is refused as unreadable; it is not
        // cut to 1 or read as 15.
        QTest::newRow("points in a foreign style") << "loyaltyEarnPerCurrency"
                                                   << "1,5" << unreadable << false << false;
        // This one does read as a number, so it gets a message of its own about the allowed range.
        QTest::newRow("value negative") << "loyaltyRedeemValue"
                                        << "-1" << negative << false << false;
        QTest::newRow("saved from the Hardware tab") << "loyaltyRedeemValue"
                                                     << "0.0.1" << unreadable << true << false;
        // Switching the programme off does not excuse its figures: they are still part of the
        // save, so an unreadable one still blocks it.
        QTest::newRow("loyalty switched off") << "loyaltyEarnPerCurrency"
                                              << "x" << unreadable << true << true;
    }
    void anUnreadableOrNegativeFigureBlocksTheSave()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(bool, fromHardware);
        QFETCH(bool, loyaltyOff);
        SettingsRig rig;
        QVERIFY(rig.openWith()); // loyalty on
        QLineEdit *figure = rig.edit(qPrintable(field));
        figure->clear();
        QTest::keyClicks(figure, typed);
        if (loyaltyOff)
            rig.box("loyaltyEnabled")->click();
        if (fromHardware) {
            rig.chooseTab("hardware");
            rig.child<QToolButton>("barSave")->click();
        } else {
            rig.button("saveSettings")->click();
        }
        // The message label is named after its field with "Error" added, so the check also proves
        // that the right field was marked.
        QCOMPARE(rig.child<QLabel>(qPrintable(field + "Error"))->text(), error);
        // For rows saved from the Hardware tab this means the screen has gone back to the tab that
        // holds the faulty field, where the user can see the message.
        QCOMPARE(rig.currentTab(), QStringLiteral("business"));
        QVERIFY(figure->isVisible());
        // Time for a request that should not have been sent to arrive before the count is taken.
        QTest::qWait(50);
        QCOMPARE(rig.puts(), 0);

        // Correcting the figure is enough to free the save. The typed 3 arrives as 3.0, also in
        // the row where loyalty is switched off.
        figure->clear();
        QTest::keyClicks(figure, QStringLiteral("3"));
        rig.button("saveSettings")->click();
        QTRY_COMPARE(rig.puts(), 1);
        QCOMPARE(rig.sent().at(field.toStdString()), boost::json::value(3.0));
    }

    // The start-up load failed: the defaults held are never shown nor saved.
    // The screen reads the settings itself, and saves only once that worked.
    void nothingIsSavedUntilTheSettingsWereRead()
    {
        SettingsRig rig;
        rig.server.reply("GET", "/settings", Reply::json(R"({"error":"The database is down."})", 500));
        // Stands for the load at start-up. It ends with an error, which leaves the scope holding
        // settings that are not marked as loaded.
        wait(rig.scope.settings().load());
        QVERIFY(!rig.scope.settings().isLoaded());
        rig.open<SettingsScreen>();
        QTRY_COMPARE(rig.page()->state(), ui::SettingsPage::State::failed);
        // One request came from the load above and the other from the screen, which asks again
        // because nothing was loaded.
        QCOMPARE(rig.server.countOf("GET", "/settings"), 2);
        QCOMPARE(rig.child<QLabel>("emptyStateMessage")->text(), QStringLiteral("The database is down."));
        auto *barSave = rig.child<QToolButton>("barSave");
        QVERIFY(!barSave->isEnabled());
        QVERIFY(!rig.edit("shopName")->isVisible());
        rig.chooseTab("hardware");
        QVERIFY(!rig.button("saveDisplaySettings")->isEnabled());
        QVERIFY(!rig.edit("momoNumber")->isVisible());
        // Every way to save is tried in turn, both buttons and the Enter key, because disabling
        // the buttons alone would leave the key open.
        barSave->click();
        rig.button("saveDisplaySettings")->click();
        QTest::keyClick(rig.edit("shopName"), Qt::Key_Return);
        QTest::qWait(50);
        QCOMPARE(rig.puts(), 0);

        // The good answer replaces the failing one before the retry. The retry is pressed on the
        // Hardware tab, yet it must bring the Business tab back to life too.
        rig.server.reply("GET", "/settings", Reply::json(kMakola));
        rig.button("displayRetry")->click();
        QTRY_VERIFY(rig.ready());
        QVERIFY(rig.scope.settings().isLoaded());
        QCOMPARE(rig.scope.settings().settings().shopName, QStringLiteral("Makola Mart"));
        rig.chooseTab("business");
        QCOMPARE(rig.edit("shopName")->text(), QStringLiteral("Makola Mart"));
        // With the real settings read, the same button now saves, and the name and city sent are
        // those of the service and not the defaults.
        barSave->click();
        QTRY_COMPARE(rig.puts(), 1);
        QCOMPARE(rig.sent().at("shopName"), boost::json::value("Makola Mart"));
        QCOMPARE(rig.sent().at("city"), boost::json::value("Accra"));
    }

    // A refused or unanswered save leaves the held settings and every edit as
    // they were, says why, and leaving still asks.
    void aFailedSaveKeepsEveryEdit_data()
    {
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("fieldError"); // "name:text" of a field that shows it
        QTest::newRow("not allowed") << 403 << "{}"
                                     << "You do not have permission to do that."
                                     << "";
        QTest::newRow("the service's reason") << 400 << R"({"error":"Currency not allowed."})"
                                              << "Currency not allowed."
                                              << "";
        QTest::newRow("no answer") << 0 << ""
                                   << "Could not save: No connection to the server."
                                   << "";
        // An error tied to a form field shows at that field and not in a snack bar, so the snack
        // column stays empty.
        QTest::newRow("a field of the form") << 422 << R"({"error":{"fieldErrors":{"city":["Too long"]}}})"
                                             << ""
                                             << "city:Too long";
        QTest::newRow("a field on the Hardware tab")
            << 422 << R"({"error":{"fieldErrors":{"momoNumber":["Not a number"]}}})"
            << ""
            << "momoNumber:Not a number";
        // The form has no such field to mark, so the message goes to the snack bar with the
        // field's name in front.
        QTest::newRow("a field the form lacks") << 422 << R"({"error":{"fieldErrors":{"slug":["Taken"]}}})"
                                                << "slug: Taken"
                                                << "";
    }
    void aFailedSaveKeepsEveryEdit()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, snack);
        QFETCH(QString, fieldError);
        SettingsRig rig;
        // Status 0 cannot be a real answer, so it serves as the sign to drop the connection.
        rig.server.reply("PUT", "/settings",
                         status ? Reply::json(body.toStdString(), status) : Reply::drop());
        auto *screen = rig.openWith();
        QVERIFY(screen);
        QTest::keyClicks(rig.edit("city"), QStringLiteral(" North"));
        rig.button("saveSettings")->click();
        // A dropped connection may see the same request sent again by the network layer.
        QTRY_VERIFY(rig.puts() >= 1);
        // The button becomes usable again once the save has ended, so waiting for it makes sure
        // the outcome is on screen before the checks.
        QTRY_VERIFY(rig.button("saveSettings")->isEnabled());
        if (!snack.isEmpty())
            QTRY_COMPARE(rig.snack(), snack);
        if (!fieldError.isEmpty()) {
            // Splits "city:Too long" into the field and its text. This works only while the text
            // itself holds no colon.
            const QStringList parts = fieldError.split(':');
            QCOMPARE(rig.child<QLabel>(qPrintable(parts[0] + "Error"))->text(), parts[1]);
            // The screen must open the tab of the faulty field by itself: the save was pressed on
            // the Business tab, but an error on momoNumber has to lead to Hardware.
            QCOMPARE(rig.currentTab(), parts[0] == QLatin1String("momoNumber") ? QStringLiteral("hardware")
                                                                               : QStringLiteral("business"));
            QVERIFY(rig.edit(qPrintable(parts[0]))->isVisible());
        }
        QCOMPARE(rig.navigator.top(), screen);
        QCOMPARE(rig.edit("city")->text(), QStringLiteral("Accra North"));
        // The held settings change only on success, so the rest of the app still sees "Accra"
        // while the form keeps "Accra North".
        QCOMPARE(rig.scope.settings().settings().city, QStringLiteral("Accra"));
        // The edit is still unsaved after the failure, so leaving has to ask, and a refusal keeps
        // the same screen on top.
        rig.navigator.pop();
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, false));
        QCOMPARE(rig.navigator.top(), screen);
    }

    // Someone who is not an administrator saves the customer display's
    // settings as they were read, not as defaults.
    void aManagersSaveKeepsTheCustomerDisplay()
    {
        SettingsRig rig(QStringLiteral("MANAGER"));
        QVERIFY(rig.openWith(settingsWith(
            R"("customerDisplayEnabled":true,"momoNumber":"024","adHeadline":"Akwaaba","adImages":["a.png","b.png"])")));
        // For a manager the field may be absent or merely hidden; either is accepted, as long as
        // it cannot be seen.
        QVERIFY(!rig.maybeChild<QLineEdit>("momoNumber") || !rig.edit("momoNumber")->isVisible());
        QTest::keyClicks(rig.edit("shopName"), QStringLiteral("X"));
        rig.child<QToolButton>("barSave")->click();
        QTRY_COMPARE(rig.puts(), 1);
        const boost::json::object body = rig.sent();
        // None of these four can be seen or edited by a manager. If the save filled them with
        // defaults, a manager's change of name would switch off the display and erase its content.
        QCOMPARE(body.at("customerDisplayEnabled"), boost::json::value(true));
        QCOMPARE(body.at("momoNumber"), boost::json::value("024"));
        QCOMPARE(body.at("adHeadline"), boost::json::value("Akwaaba"));
        QCOMPARE(body.at("adImages"), boost::json::value(boost::json::array{"a.png", "b.png"}));
        QTRY_COMPARE(rig.navigator.depth(), 1);
    }

    // Leaving asks when something was changed; so does leaving a manager tab
    // that holds unsaved edits.
    void leavingWithUnsavedEditsAsks()
    {
        SettingsRig rig;
        // The route has to exist before the tab is chosen, since choosing it is what builds the
        // panel with the edits.
        rig.routes().addRoute<UsersManagerRoute>(
            [](AppScope &, const UsersManagerRoute &) { return panelWithUnsavedEdits(); });
        auto *screen = rig.openWith();
        QVERIFY(screen);
        rig.navigator.pop(); // nothing changed: leaves at once
        QCOMPARE(rig.navigator.depth(), 1);

        // The first screen is gone after that pop, so a new one is opened, and the pointer is
        // replaced for the comparison further down.
        screen = rig.openWith();
        QVERIFY(screen);
        rig.chooseTab("users");
        // This only asks to change tabs. While the question is open, and after it is declined, the
        // users tab stays current.
        rig.chooseTab("business");
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, false));
        QCOMPARE(rig.currentTab(), QStringLiteral("users"));
        // The old question has to disappear before the next attempt; otherwise the search below
        // could find it instead of a new one.
        QTRY_VERIFY(!openConfirm(&rig.navigator));
        QTest::qWait(20); // the answer is taken
        rig.chooseTab("business");
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_COMPARE(rig.currentTab(), QStringLiteral("business"));

        // So far only the users panel held edits. This click changes the business form itself, so
        // now leaving the whole screen has to ask.
        rig.box("taxInclusive")->click();
        rig.navigator.pop();
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, false));
        QCOMPARE(rig.navigator.top(), screen);
        QTRY_VERIFY(!openConfirm(&rig.navigator));
        QTest::qWait(20);
        rig.navigator.pop();
        QTRY_VERIFY(openConfirm(&rig.navigator));
        QVERIFY(answerConfirm(&rig.navigator, true));
        QTRY_COMPARE(rig.navigator.depth(), 1);
        // Agreeing to leave discards the edits; it must not save them.
        QCOMPARE(rig.puts(), 0);
    }

    // The logo from a data address or bare Base64 shows; text that is no
    // Base64 shows the placeholder and no "Remove"; "Upload" only says where.
    void theLogo_data()
    {
        QTest::addColumn<QString>("logo");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("removable");
        QTest::newRow("data address") << "data:image/png;base64," + pngBase64() << true << true;
        QTest::newRow("bare Base64") << pngBase64() << true << true;
        QTest::newRow("garbage") << "not a logo at all!" << false << false;
        // Valid Base64, but the three zero bytes it stands for are no image. Such a logo still
        // counts as present, so it can be removed although no picture shows.
        QTest::newRow("Base64 of no picture") << "AAAA" << false << true;
    }
    void theLogo()
    {
        QFETCH(QString, logo);
        QFETCH(bool, picture);
        QFETCH(bool, removable);
        SettingsRig rig;
        QVERIFY(rig.openWith(settingsWith("\"logoData\":\"" + logo + "\"")));
        auto *row = rig.child<settings::LogoRow>("logoRow");
        // A picture may appear a little after the screen opens, so the test polls for it. Its
        // absence cannot be polled for, so the other rows wait a fixed time before checking.
        if (picture)
            QTRY_VERIFY(row->showsPicture());
        else
            QTest::qWait(100);
        QCOMPARE(row->showsPicture(), picture);
        QCOMPARE(rig.button("logoRemove")->isVisible(), removable);

        rig.button("logoUpload")->click();
        QCOMPARE(rig.snack(), QStringLiteral("Logo upload is available on the web app."));
        // Pressing "Upload" must leave the stored logo exactly as it was, including one that
        // cannot be shown.
        QCOMPARE(row->logo(), std::optional<QString>(logo));

        if (removable) {
            rig.button("logoRemove")->click();
            QVERIFY(!row->showsPicture());
            QVERIFY(!rig.button("logoRemove")->isVisible());
        }
        rig.button("saveSettings")->click();
        QTRY_COMPARE(rig.puts(), 1);
        // Removal is sent as an explicit null, which tells the service to clear the logo. The
        // unreadable text could not be removed, so it goes back unchanged.
        QCOMPARE(rig.sent().at("logoData"),
                 removable ? boost::json::value(nullptr) : boost::json::value(logo.toStdString()));
    }

    void kioskLinksFollowTheNetworkAnswer_data()
    {
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("two addresses")
            << 200 << R"({"ips":["192.168.1.20","10.0.0.5"]})"
            << QStringList{"http://192.168.1.20?kiosk=1", "http://10.0.0.5?kiosk=1"};
        // An answer that succeeds but has no address list is treated like a failure: no links, and
        // the detecting text stays.
        QTest::newRow("no list") << 200 << "{}" << QStringList{};
        QTest::newRow("refused") << 500 << "{}" << QStringList{};
        QTest::newRow("no answer") << 0 << "" << QStringList{};
    }
    void kioskLinksFollowTheNetworkAnswer()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QStringList, links);
        SettingsRig rig;
        rig.server.reply("GET", "/settings/network",
                         status ? Reply::json(answer.toStdString(), status) : Reply::drop());
        QVERIFY(rig.openWith(settingsWith(R"("selfServiceEnabled":true)")));
        QTRY_VERIFY(rig.server.countOf("GET", "/settings/network") >= 1);
        // Polling until nothing is outstanding means the answer, or its failure, has been dealt
        // with. Only then does an empty list of links prove anything.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QCOMPARE(kioskLinks(rig), links);
        // The detecting text and the links exclude each other: exactly one of them is present,
        // also when the request failed.
        QCOMPARE(rig.maybeChild<QLabel>("kioskDetecting") != nullptr, links.isEmpty());
        if (!links.isEmpty()) {
            // The second button is pressed, not the first, so that a copy action tied to the wrong
            // row would be noticed.
            rig.navigator.top()->findChildren<QToolButton *>(QStringLiteral("copyKioskLink")).at(1)->click();
            QCOMPARE(QGuiApplication::clipboard()->text(), links.at(1));
            QCOMPARE(rig.snack(), QStringLiteral("Kiosk link copied"));
        }
        QVERIFY(rig.child<QWidget>("kioskBox")->isVisible());
        // The box follows the switch at once, without a save.
        rig.box("selfServiceEnabled")->click();
        QVERIFY(!rig.child<QWidget>("kioskBox")->isVisible());
    }

    void ownersGetTheCashCategories_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::newRow("owner") << true;
        QTest::newRow("not the owner") << false;
    }
    void ownersGetTheCashCategories()
    {
        QFETCH(bool, owner);
        // The role is ADMIN in both rows, so the owner flag alone decides the result.
        SettingsRig rig(QStringLiteral("ADMIN"), owner);
        QVERIFY(rig.openWith());
        // For anyone else the button is not created at all, as opposed to being hidden.
        QCOMPARE(rig.maybeChild<QPushButton>("openCashCategories") != nullptr, owner);
    }

    // The pages the form leads to open through their routes; one nobody
    // registered opens nothing.
    void thePagesTheFormLeadsTo()
    {
        // Opened as the owner, because the cash categories button used at the end exists only
        // then.
        SettingsRig rig(QStringLiteral("ADMIN"), true);
        settings::registerSettingsRoutes(rig.routes());
        // The taxes and rates pages read their lists when they open, so both need an answer.
        rig.server.reply("GET", "/taxes", Reply::json("[]"));
        rig.server.reply("GET", "/settings/rates", Reply::json("[]"));
        auto *screen = rig.openWith();
        QVERIFY(screen);
        // Each button is paired with the object name of the page it must lead to. The loop returns
        // to the settings screen after each one, and since nothing was edited no question comes
        // up.
        const std::pair<const char *, const char *> pages[] = {{"openCurrencies", "ratesScreen"},
                                                               {"openTaxes", "taxesScreen"},
                                                               {"openShopServer", "shopServerScreen"}};
        for (const auto &[button, page] : pages) {
            rig.button(button)->click();
            QCOMPARE(rig.navigator.top()->objectName(), QLatin1String(page));
            rig.navigator.pop();
            QTRY_COMPARE(rig.navigator.top(), screen);
        }
        // The settings routes do not include this page, so the press must leave the settings
        // screen on top.
        rig.button("openCashCategories")->click();
        QCOMPARE(rig.navigator.top(), screen);
        // A route added while the screen is already open takes effect with the next press, which
        // shows that the lookup happens at the press and not when the screen is built.
        rig.routes().addRoute<CashCategoriesRoute>([](AppScope &, const CashCategoriesRoute &) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("cashCategories"));
            return page;
        });
        rig.button("openCashCategories")->click();
        QCOMPARE(rig.navigator.top()->objectName(), QStringLiteral("cashCategories"));
    }

    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<QString>("hanging");
        QTest::newRow("the settings") << "GET /settings";
        QTest::newRow("the network addresses") << "GET /settings/network";
        QTest::newRow("the save") << "PUT /settings";
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(QString, hanging);
        SettingsRig rig;
        // The row's text holds method and path separated by a space, so one column is enough to
        // set up the hanging reply and to count its requests.
        const QStringList request = hanging.split(' ');
        rig.server.reply(request[0].toStdString(), request[1].toStdString(), Reply::hang());
        // While the settings themselves hang there is no form to wait for or edit, so the screen
        // is opened directly and not through openWith().
        if (hanging == "GET /settings") {
            rig.open<SettingsScreen>();
        } else {
            QVERIFY(rig.openWith());
            if (hanging == "PUT /settings") {
                QTest::keyClicks(rig.edit("city"), QStringLiteral("!"));
                rig.button("saveSettings")->click();
            }
        }
        // The screen may only be closed once the hanging request has really arrived; closing
        // earlier would test something else.
        QTRY_COMPARE(rig.server.countOf(request[0].toStdString(), request[1].toStdString()), 1);
        // One in the row where the save hangs and zero in the others. Comparing with it after
        // closing shows that leaving sent nothing more.
        const int sent = rig.puts();
        rig.closeTop();
        QTest::qWait(50);
        QCOMPARE(rig.navigator.depth(), 1);
        QCOMPARE(rig.puts(), sent);
        // The answer that never comes ends without anything shown.
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // The late end of the request must not raise a message, since the screen it belonged to is
        // gone.
        QCOMPARE(rig.snack(), QString());
    }
};

QTEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
