// Today's summary and its settings against the in-process stand-in, with a
// notification server of the test's own on a private bus: the page drawn
// from small answers (as a table), a failed load and "Retry", a pull and
// the settings' closing both reloading; the settings' save (the ten keys)
// blocked until a load succeeded, arming or taking back the notification,
// "Send today's summary now" (one press one send, the same clientUuid on a
// retry); the notification's moment around the closing time and across the
// changes of summer time, its exact words, armed again once shown, and left
// armed by the cash reminder's test notification that shares its number; the
// notification as a user manager's timer, or, with none, the note that it
// comes only while the app is open.
// Run under Africa/Accra and America/New_York.
#include "features/reports/summary/daily_summary_screen.h"
#include "features/reports/summary/summary_settings_screen.h"

#include "core/async.h"
#include "core/time_of_day.h"
#include "platform/notifications/notification_schedule.h"
#include "services/cash/cash_notify.h"
#include "services/reports/summary_arming.h"
#include "services/reports/summary_notify.h"
#include "shared/ui/busy_button.h"

#include "confirm_answer.h"
#include "private_notifications.h"
#include "screen_shot.h"
#include "signed_in_rig.h"
#include "user_manager_double.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QToolButton>
#include <QWheelEvent>

#include <ctime>

// Needed for the test tables that hold a whole Reply as a column.
Q_DECLARE_METATYPE(tandivo::test::Reply)

using namespace tandivo;
using namespace tandivo::reports;
using namespace tandivo::test;

namespace {

// Points at the bus that the running test object owns. initTestCase sets it and cleanupTestCase
// clears it, so a rig or a notification server may be built only between the two.
PrivateBus *bus = nullptr;

// The stored settings most tests start from: closing at 20:00, the notification and WhatsApp on,
// email off. There is no email address of its own, only a fallback, and a WhatsApp number but no
// fallback phone.
const char *kSettings = R"({"enabled":true,"hour":20,"minute":0,"viaApp":true,"viaEmail":false,)"
                        R"("viaWhatsapp":true,"skipIfNoSales":true,"email":null,"whatsapp":"233241234567",)"
                        R"("fallbackEmail":"shop@kente.gh","fallbackPhone":null})";

struct SummaryRig : SignedInRig
{
    SummaryRig()
    {
        // Wednesday 15:00 in local time, in whichever zone the run has set. It lies before the
        // closing time of 20:00, so the first notification falls on the same day.
        clock.fixed = QDateTime(QDate(2026, 6, 10), QTime(15, 0));
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS"})"));
        server.reply("GET", "/reports/daily-summary", Reply::json(R"({"date":"Wednesday","revenue":0})"));
        server.reply("GET", "/reports/daily-summary/settings", Reply::json(kSettings));
        server.reply("PUT", "/reports/daily-summary/settings", Reply::json("{}"));
        server.reply("POST", "/reports/daily-summary/send", Reply::json(R"({"email":true})"));
        // The currency has to be loaded before a page draws amounts; the expected texts begin with
        // GHS.
        wait(scope.settings().load());
        // The schedule is built on the test's own bus and on the rig's clock, so a test moves time
        // by setting clock.fixed and reads what was shown from its own server.
        scope.provide<platform::NotificationSchedule>([this](AppScope &) {
            return std::make_unique<platform::NotificationSchedule>(
                std::make_unique<platform::DbusNotifier>(bus->connect(QStringLiteral("app"))), clock);
        });
        navigator.resize(1366, 768);
    }
    platform::NotificationSchedule &notices() { return scope.shared<platform::NotificationSchedule>(); }
    // Notices kept through the bus's user manager, if it has one, with units in `folder`.
    void keepThroughUserManager(const QString &folder)
    {
        // Replaces the constructor's schedule with one that also has user timers, each on a bus
        // connection of its own. It has to be called before a page is opened, so that the page
        // finds this schedule and not the first one.
        scope.provide<platform::NotificationSchedule>([this, folder](AppScope &) {
            return std::make_unique<platform::NotificationSchedule>(
                std::make_unique<platform::DbusNotifier>(bus->connect(QStringLiteral("app"))), clock,
                std::make_unique<platform::SystemdUserTimers>(bus->connect(QStringLiteral("timers")),
                                                              folder));
        });
    }
    std::optional<QString> armed()
    {
        // Given in UTC, so an expectation names one instant whatever the zone: 20:00 on 10 June in
        // New York reads 2026-06-11T00:00:00Z. Nothing armed gives nullopt, which differs from any
        // text.
        const std::optional<QDateTime> at = notices().armedAt(dailySummaryId);
        return at ? std::optional<QString>(at->toUTC().toString(Qt::ISODate)) : std::nullopt;
    }
    DailySummarySettingsScreen *openSettings()
    {
        // The save button is enabled only after the settings were loaded, which makes it the sign
        // that the form holds the stored values. A timeout is left to the caller's checks.
        auto *screen = open<DailySummarySettingsScreen>();
        (void)QTest::qWaitFor([this] { return child<QPushButton>("saveSummarySettings")->isEnabled(); },
                              10000);
        return screen;
    }
    int count(const char *method, const char *path) const
    {
        return int(server.requestsTo(method, path).size());
    }
    QString lastBody(const char *method, const char *path) const
    {
        // With no request sent this gives an empty text and does not touch back() of an empty
        // list.
        const auto all = server.requestsTo(method, path);
        return all.empty() ? QString() : QString::fromStdString(all.back().body);
    }
    QString text(const char *name) const
    {
        // A label that is missing and one that is hidden both read as an empty text, so an
        // expected "" means only that nothing is shown.
        QLabel *l = maybeChild<QLabel>(name);
        return l && l->isVisibleTo(navigator.top()) ? l->text() : QString();
    }
    // The rows named `name`: "title / detail / amount".
    QStringList rows(const char *name) const
    {
        QStringList out;
        for (QWidget *r : navigator.top()->findChildren<QWidget *>(QLatin1String(name))) {
            // The name is taken from the label's tooltip and not from its text; the detail is the
            // label's text itself.
            QStringList cells{r->findChild<QLabel *>(QStringLiteral("rowName"))->toolTip(),
                              r->findChild<QLabel *>(QStringLiteral("rowDetail"))->text()};
            QLabel *amount = r->findChild<QLabel *>(QStringLiteral("rowAmount"));
            // A row without an amount gives two parts instead of three, as for an item whose
            // reorder quantity is 0. The visibility is asked relative to the row, not to the
            // screen.
            if (amount->isVisibleTo(r))
                cells << amount->text();
            out << cells.join(QStringLiteral(" / "));
        }
        return out;
    }
};

QString shortTime(int h, int m)
{
    // Uses the app's own wording of a time, so the tests hold whether the machine writes 20:00 or
    // 8:00 PM.
    return timeOfDayText(QTime(h, m));
}

} // namespace

// main() makes one object per time zone and sets the zone first. The tests build local times,
// which follow the zone by themselves; m_zone is for expectations that differ between the two and
// for taking certain pictures once only.
class TestDailySummary : public QObject
{
    Q_OBJECT

    QString m_zone;
    // Owns the bus for one run through the tests; the file's bus pointer only borrows it.
    std::unique_ptr<PrivateBus> m_bus;

public:
    explicit TestDailySummary(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void initTestCase()
    {
        // The bus is ready before the first rig asks it for a connection, and its address goes
        // into the environment for code that connects to the session bus by itself.
        m_bus = std::make_unique<PrivateBus>();
        bus = m_bus.get();
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8()); // never the user's bus
    }
    void cleanupTestCase()
    {
        // The borrowed pointer is cleared before the bus goes, so it never points at a destroyed
        // one.
        bus = nullptr;
        m_bus.reset();
    }

    void thePage_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("headline"); // revenue, counts, stats, warning
        QTest::addColumn<QStringList>("sellers");
        QTest::addColumn<QStringList>("restock"); // the total first, then the rows
        // Shows the rounding: 2.5 items sold read as 3 and a margin of -54.35 as -54%. The loss
        // keeps its minus in front of the currency. Refunds of 0 leave out that figure altogether,
        // so the headline has one entry fewer than in the next table row.
        QTest::newRow("one sale") << R"({"date":"Wed 10 Jun","revenue":23,"orders":1,"itemsSold":2.5,
            "grossProfit":-12.5,"margin":-54.35,"refunds":0,"top":[{"name":"Rice 5kg","qty":"2.5","revenue":"23"}],
            "restock":[]})"
                                  << QStringList{"GHS 23.00", "1 sale · 3 items", "Gross profit:-GHS 12.50",
                                                 "Margin:-54%", ""}
                                  << QStringList{"Rice 5kg / 3 sold / GHS 23.00"}
                                  << QStringList{"", "Nothing needs restocking."};
        // Numbers sent as text are read, and "x" counts as 0. The sale count 12.9 is cut to 12,
        // while a margin of 24.5 rounds to 25 and a stock of 2.5 to 3. A stock of 0 or -1 is out
        // of stock alike, and a reorder of 20.4 becomes "order 20".
        QTest::newRow("several, refunds, no cost")
            << R"({"date":"Wed","revenue":"1234.5","orders":12.9,"itemsSold":40,"grossProfit":300,"margin":24.5,
            "refunds":11.5,"linesWithoutCost":2,"restockTotal":3,
            "top":[{"name":"Soap","qty":3,"revenue":13.8},{"name":"Oil","qty":1,"revenue":"x"}],
            "restock":[{"name":"Soap","onHand":0,"minLevel":0,"soldToday":3,"reorderQty":0},
                       {"name":"Rice","onHand":"2.5","minLevel":8,"soldToday":0,"reorderQty":20.4},
                       {"name":"Salt","onHand":-1,"minLevel":4,"soldToday":"1","reorderQty":5}]})"
            << QStringList{"GHS 1,234.50",
                           "12 sales · 40 items",
                           "Gross profit:GHS 300.00",
                           "Margin:25%",
                           "Refunds:GHS 11.50",
                           "2 line(s) had no cost price, so profit reads high."}
            << QStringList{"Soap / 3 sold / GHS 13.80", "Oil / 1 sold / GHS 0.00"}
            << QStringList{"3", "Soap / OUT OF STOCK · 3 sold today", "Rice / 3 left (min 8) / order 20",
                           "Salt / OUT OF STOCK · 1 sold today / order 5"};
        // With only the date sent, amounts and counts read as zero, and neither the warning nor
        // the best sellers appear.
        QTest::newRow("nothing at all")
            << R"({"date":"Wed"})"
            << QStringList{"GHS 0.00", "0 sales · 0 items", "Gross profit:GHS 0.00", "Margin:0%", ""}
            << QStringList() << QStringList{"", "Nothing needs restocking."};
    }
    void thePage()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, headline);
        QFETCH(QStringList, sellers);
        QFETCH(QStringList, restock);
        SummaryRig rig;
        rig.server.reply("GET", "/reports/daily-summary", Reply::json(answer.toStdString()));
        auto *screen = rig.open<DailySummaryScreen>();
        QTRY_VERIFY(!screen->isLoading());
        QStringList shown{rig.text("summaryRevenue"), rig.text("summaryCounts")};
        // A figure that is not on the page is passed over and leaves no gap in the list, which is
        // how the table expects missing refunds. The title is the first label inside the figure;
        // the value is found by the figure's name with "Value" added.
        for (const char *stat : {"statGrossProfit", "statMargin", "statRefunds"})
            if (QWidget *w = rig.maybeChild<QWidget>(stat))
                shown << w->findChildren<QLabel *>().first()->text() + u':' +
                             rig.text(qPrintable(QString::fromLatin1(stat) + QStringLiteral("Value")));
        shown << rig.text("noCostWarning");
        QCOMPARE(shown, headline);
        // The heading for the best sellers must not exist at all when there are none.
        QCOMPARE(rig.maybeChild<QLabel>("bestSellersHeading") != nullptr, !sellers.isEmpty());
        QCOMPARE(rig.rows("sellerRow"), sellers);
        QCOMPARE(rig.text("restockHeading"), QStringLiteral("Needs restocking"));
        QStringList restocking{rig.text("restockTotal")};
        // Either the sentence that nothing is needed or the rows, after the total. The total comes
        // first in the list even when it is empty, so an unexpected number would show.
        restocking << (rig.maybeChild<QLabel>("restockNone") ? QStringList{rig.text("restockNone")}
                                                             : rig.rows("restockRow"));
        QCOMPARE(restocking, restock);
        if (QTest::currentDataTag() == QLatin1String("several, refunds, no cost") &&
            m_zone == u"Africa/Accra")
            shootScreen(rig.navigator.window(), QStringLiteral("daily-summary"));
    }

    // A failed load shows the error and "Retry"; the refresh button, a pull
    // at the top and the settings closing each load again.
    void loadsAgain()
    {
        SummaryRig rig;
        rig.server.reply("GET", "/reports/daily-summary", Reply::json(R"({"error":"Service busy."})", 503));
        auto *screen = rig.open<DailySummaryScreen>();
        QTRY_VERIFY(!screen->isLoading());
        // The stack has no name of its own here, so it is reached as the parent of one of its
        // pages.
        auto *pages = qobject_cast<QStackedWidget *>(rig.child<QWidget>("summaryLoading")->parentWidget());
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("summaryFailed"));
        // Set before "Retry" is pressed, since the press starts the load at once.
        rig.server.reply("GET", "/reports/daily-summary", Reply::json(R"({"date":"Wed","revenue":5})"));
        QPushButton *retry = rig.child<QWidget>("summaryFailed")->findChild<QPushButton *>();
        retry->click();
        QTRY_COMPARE(rig.text("summaryRevenue"), QStringLiteral("GHS 5.00"));
        // Exactly two, the failed load and the retry: the refused one was not repeated on its own.
        QCOMPARE(rig.count("GET", "/reports/daily-summary"), 2);

        // Each way of reloading is expected to add just one request, and the load is awaited
        // before the next way is tried, so the counts 3, 4 and 5 each belong to a single cause.
        rig.child<QToolButton>("refreshSummary")->click();
        QTRY_COMPARE(rig.count("GET", "/reports/daily-summary"), 3);
        QTRY_VERIFY(!screen->isLoading());

        // The wheel turned up at the top, far enough.
        QWidget *viewport = rig.child<QScrollArea>("summaryView")->viewport();
        // Two notches of 120 each, upwards, sent straight to the viewport. Together they must make
        // one reload: the count goes from 3 to 4 and not to 5.
        for (int i = 0; i < 2; ++i) {
            QWheelEvent pull(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(),
                             QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &pull);
        }
        QTRY_COMPARE(rig.count("GET", "/reports/daily-summary"), 4);
        QTRY_VERIFY(!screen->isLoading());

        // Closing the settings reloads, nothing saved.
        rig.child<QToolButton>("summarySettings")->click();
        QTRY_COMPARE(rig.navigator.top()->objectName(), QStringLiteral("summarySettingsScreen"));
        QTRY_VERIFY(rig.child<QPushButton>("saveSummarySettings")->isEnabled());
        // Leaves the settings by the keyboard without saving, so the reload that follows comes
        // from the closing alone.
        QTest::keyClick(rig.navigator.top(), Qt::Key_Escape);
        QTRY_COMPARE(rig.navigator.top(), static_cast<QWidget *>(screen));
        QTRY_COMPARE(rig.count("GET", "/reports/daily-summary"), 5);
        QCOMPARE(rig.count("PUT", "/reports/daily-summary/settings"), 0);
    }

    // After a failed load nothing is saved: the opening values would be
    // written over the stored settings. "Retry" loads, and then it saves.
    void noSaveBeforeALoad()
    {
        // Made before the rig, so that it is on the bus when the rig's schedule connects and is
        // still there when the rig is taken down.
        NotificationServerDouble server(*bus);
        SummaryRig rig;
        rig.server.reply("GET", "/reports/daily-summary/settings", Reply::drop());
        auto *screen = rig.open<DailySummarySettingsScreen>();
        // Waiting for the message makes sure that the load has failed and is not merely still
        // running, when saving would be blocked as well.
        QTRY_COMPARE(rig.text("summarySettingsError"), QStringLiteral("No connection to the server."));
        auto *save = rig.child<ui::BusyButton>("saveSummarySettings");
        QVERIFY(!save->isEnabled());
        QVERIFY(rig.child<QPushButton>("retrySummarySettings")->isVisibleTo(screen));
        // Calls save() directly, past the disabled button: the screen itself has to refuse, so
        // that no other way to it can write the opening values.
        wait(screen->save());
        QCOMPARE(rig.count("PUT", "/reports/daily-summary/settings"), 0);
        // Nothing is armed either, since the closing time on the form is not one that was read.
        QCOMPARE(rig.armed(), std::nullopt);
        rig.server.reply("GET", "/reports/daily-summary/settings", Reply::json(kSettings));
        rig.child<QPushButton>("retrySummarySettings")->click();
        // A successful load is what unlocks the button; the save after it goes out once.
        QTRY_VERIFY(save->isEnabled());
        QVERIFY(!rig.child<QPushButton>("retrySummarySettings")->isVisibleTo(rig.navigator.top()));
        save->click();
        QTRY_COMPARE(rig.count("PUT", "/reports/daily-summary/settings"), 1);
    }

    // What a load shows, what a save sends (the ten keys in order, the
    // contacts trimmed or null) and what it arms.
    void theFormAndItsSave_data()
    {
        QTest::addColumn<bool>("summaryOff");
        QTest::addColumn<bool>("appOff");
        QTest::addColumn<QString>("whatsapp");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("armed");
        QTest::addColumn<QString>("snack");
        // The middle of the expected body, the same in the three table rows. The bodies end in a
        // comma because the test appends the zone's offset as the last key.
        const QString tail =
            QStringLiteral(R"("viaEmail":false,"viaWhatsapp":true,"skipIfNoSales":true,"email":null,)");
        // Only the spaces at the ends go: the ones inside the number and the comma at its end are
        // sent as typed.
        QTest::newRow("as loaded, number trimmed")
            << false << false << " 233 24 123 ,"
            << R"({"enabled":true,"hour":20,"minute":0,"viaApp":true,)" + tail +
                   R"("whatsapp":"233 24 123 ,",)"
            << true << "Summary set for " + shortTime(20, 0) + ".";
        // A number of nothing but spaces is sent as null and not as an empty text. With the
        // notification off the summary stays set, so the message still names the time, but nothing
        // is armed on this computer.
        QTest::newRow("no notification here")
            << false << true << "  "
            << R"({"enabled":true,"hour":20,"minute":0,"viaApp":false,)" + tail + R"("whatsapp":null,)"
            << false << "Summary set for " + shortTime(20, 0) + ".";
        // Switching the summary off changes only "enabled" in the body. The ways keep their
        // values, so that switching it on again finds them as they were.
        QTest::newRow("switched off") << true << false << "233241234567"
                                      << R"({"enabled":false,"hour":20,"minute":0,"viaApp":true,)" + tail +
                                             R"("whatsapp":"233241234567",)"
                                      << false << "Summary switched off.";
    }
    void theFormAndItsSave()
    {
        QFETCH(bool, summaryOff);
        QFETCH(bool, appOff);
        QFETCH(QString, whatsapp);
        QFETCH(QString, body);
        QFETCH(bool, armed);
        QFETCH(QString, snack);
        NotificationServerDouble server(*bus);
        SummaryRig rig;
        rig.openSettings();
        QCOMPARE(rig.text("closingTime"), shortTime(20, 0));
        QCOMPARE(rig.child<QLineEdit>("whatsappNumber")->text(), QStringLiteral("233241234567"));
        // Email is off in the stored settings, so its address field is hidden, while the line
        // beneath the switch still names the fallback address.
        QVERIFY(!rig.child<QWidget>("emailAddress")->isVisibleTo(rig.navigator.top()));
        QCOMPARE(rig.text("emailLine"), QStringLiteral("To shop@kente.gh unless you set another address"));
        if (QTest::currentDataTag() == QLatin1String("as loaded, number trimmed") &&
            m_zone == u"Africa/Accra")
            shootScreen(rig.navigator.window(), QStringLiteral("summary-settings"));
        // Opening arms it from the stored settings, nothing saved.
        QTRY_VERIFY(rig.armed().has_value());
        // With the field emptied and no fallback phone stored there is no number to name, so the
        // line tells what is missing instead.
        rig.child<QLineEdit>("whatsappNumber")->setText(QString());
        QCOMPARE(rig.text("whatsappLine"),
                 QStringLiteral("Needs WhatsApp set up under Settings → Messaging"));
        rig.child<QLineEdit>("whatsappNumber")->setText(whatsapp);
        if (appOff)
            rig.child<QCheckBox>("viaApp")->click();
        if (summaryOff) {
            rig.child<QCheckBox>("summaryOn")->click();
            // Its ways stay as they were, out of reach.
            QVERIFY(!rig.child<QCheckBox>("viaWhatsapp")->isEnabled());
            QVERIFY(rig.child<QCheckBox>("viaWhatsapp")->isChecked());
        }
        rig.child<QPushButton>("saveSummarySettings")->click();
        QTRY_COMPARE(rig.snack(), snack);
        // The offset in minutes that holds at the closing time on the fixed day: 0 in Accra and
        // -240 in New York, where June has summer time.
        const int offset = QDateTime(QDate(2026, 6, 10), QTime(20, 0)).offsetFromUtc() / 60;
        QCOMPARE(rig.lastBody("PUT", "/reports/daily-summary/settings"),
                 body + QStringLiteral(R"("utcOffsetMinutes":%1})").arg(offset));
        // The opening armed the notification in all three table rows, so a false here means that
        // the save took it back.
        QCOMPARE(rig.armed().has_value(), armed);
    }

    void sendNow_data()
    {
        // The reply says which ways the server really used, and the snack has to name just those.
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("snack");
        const QString nothing =
            QStringLiteral("Nothing could be sent. Check the email sender and WhatsApp are set "
                           "up, and that a contact is filled in.");
        QTest::newRow("both") << Reply::json(R"({"email":true,"whatsapp":true})")
                              << "Sent by email and WhatsApp.";
        QTest::newRow("WhatsApp") << Reply::json(R"({"email":false,"whatsapp":true})") << "Sent by WhatsApp.";
        QTest::newRow("email") << Reply::json(R"({"email":true})") << "Sent by email.";
        // An answer of 200 that names no way is not a success: the message then tells what to
        // check.
        QTest::newRow("neither") << Reply::json(R"({})") << nothing;
        // Only the JSON value true counts as sent, so the text "true" and the number 1 lead to the
        // same message as nothing at all.
        QTest::newRow("the text true") << Reply::json(R"({"email":"true","whatsapp":1})") << nothing;
        QTest::newRow("refused") << Reply::json(R"({"error":"You do not have permission to do that."})", 403)
                                 << "You do not have permission to do that.";
    }
    void sendNow()
    {
        QFETCH(Reply, reply);
        QFETCH(QString, snack);
        NotificationServerDouble server(*bus);
        SummaryRig rig;
        // Keeps the send under way long enough for the second press to fall into it.
        reply.delayMs = 200;
        rig.server.reply("POST", "/reports/daily-summary/send", reply);
        rig.openSettings();
        auto *send = rig.child<QPushButton>("sendSummaryNow");
        send->click();
        // One press, one send.
        QVERIFY(!send->isEnabled());
        // The button is disabled, so this click does nothing; the count of one request further
        // down confirms it.
        send->click();
        QTRY_COMPARE(rig.snack(), snack);
        QVERIFY(send->isEnabled());
        QCOMPARE(rig.count("POST", "/reports/daily-summary/send"), 1);
        // Messages about an answered send stay for five seconds. The refused table row is left out
        // of this check.
        if (reply.status == 200)
            QCOMPARE(SnackBar::current(&rig.navigator)->duration(), std::chrono::milliseconds(5000));
    }

    // A send whose answer was lost is sent again under the same clientUuid;
    // once answered, the next press is a send of its own.
    void aRetryIsTheSameSend()
    {
        NotificationServerDouble server(*bus);
        SummaryRig rig;
        // The connection is closed without an answer, so the app cannot tell whether the summary
        // went out. That is the case the repeated clientUuid is for.
        rig.server.reply("POST", "/reports/daily-summary/send", Reply::drop());
        rig.openSettings();
        auto *send = rig.child<QPushButton>("sendSummaryNow");
        send->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("No connection to the server."));
        rig.server.reply("POST", "/reports/daily-summary/send", Reply::json(R"({"email":true})"));
        // A press counts only once the button is enabled again, so both presses that follow wait
        // for that.
        QTRY_VERIFY(send->isEnabled());
        send->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Sent by email."));
        QTRY_VERIFY(send->isEnabled());
        send->click();
        // One lost, one answered and one new send. The comparison by position below relies on
        // there being exactly these three.
        QTRY_COMPARE(rig.count("POST", "/reports/daily-summary/send"), 3);
        QTRY_VERIFY(send->isEnabled());
        QStringList uuids;
        for (const RecordedRequest &r : rig.server.requestsTo("POST", "/reports/daily-summary/send"))
            uuids << QString::fromStdString(std::string(r.json().as_object().at("clientUuid").as_string()));
        // The second send repeats the first one's number, so a server that did get the first can
        // recognise it. The third comes after an answer and therefore needs another number.
        QCOMPARE(uuids[0], uuids[1]);
        QVERIFY(uuids[2] != uuids[1]);
    }

    // The next moment the local clock shows 20:00, by the calendar; across
    // the changes of summer time an hour shorter or longer than a day.
    void theNotificationsMoment_data()
    {
        // The time now is local and the expected moment is in UTC, because the same wall clock
        // time is another instant in each zone.
        QTest::addColumn<QString>("now"); // local time
        QTest::addColumn<QString>("armed");
        const bool newYork = m_zone == u"America/New_York";
        QTest::newRow("a minute before")
            << "2026-06-10T19:59:00" << (newYork ? "2026-06-11T00:00:00Z" : "2026-06-10T20:00:00Z");
        // At exactly 20:00 today's moment counts as past and the next one is tomorrow's, so a
        // notification just shown is not armed for the same instant again.
        QTest::newRow("at") << "2026-06-10T20:00:00"
                            << (newYork ? "2026-06-12T00:00:00Z" : "2026-06-11T20:00:00Z");
        QTest::newRow("a minute after")
            << "2026-06-10T20:01:00" << (newYork ? "2026-06-12T00:00:00Z" : "2026-06-11T20:00:00Z");
        // New York goes over to summer time in the night, so from 20:30 on 7 March to 20:00 on the
        // 8th is 22.5 hours and not 23.5. Adding 24 hours to the last closing time would give
        // 21:00.
        QTest::newRow("the day before summer time")
            << "2026-03-07T20:30:00" << (newYork ? "2026-03-09T00:00:00Z" : "2026-03-08T20:00:00Z");
        // The reverse: 24.5 hours pass in New York, and 20:00 is 01:00 UTC again because winter
        // time is five hours behind. Accra has no such change, so its moments stay at 20:00 UTC.
        QTest::newRow("the day before winter time")
            << "2026-10-31T20:30:00" << (newYork ? "2026-11-02T01:00:00Z" : "2026-11-01T20:00:00Z");
    }
    void theNotificationsMoment()
    {
        QFETCH(QString, now);
        QFETCH(QString, armed);
        NotificationServerDouble server(*bus);
        SummaryRig rig;
        // Without a zone in the text this is read as local time. It is set before the settings
        // open, because opening them arms the notification.
        rig.clock.fixed = QDateTime::fromString(now, Qt::ISODate);
        rig.openSettings();
        QTRY_COMPARE(rig.armed(), std::optional<QString>(armed));
        QVERIFY(server.shown.isEmpty());
        // Shown at its moment, in its words, and armed for the next closing time.
        rig.notices().setLongestWait(std::chrono::milliseconds(5));
        // The schedule now waits at most 5 ms at a time, so it notices soon that the fixed clock
        // was moved to the due moment; no real hours have to pass.
        const QDateTime due = QDateTime::fromString(armed, Qt::ISODate);
        rig.clock.fixed = due;
        QTRY_COMPARE(server.shown.size(), 1);
        QCOMPARE(server.shown[0].app, QStringLiteral("Tandivo"));
        QCOMPARE(server.shown[0].title, QStringLiteral("Today's business"));
        QCOMPARE(server.shown[0].body, QStringLiteral("Your sales and restocking list are ready."));
        // If it was not armed again this is an invalid time, and the two comparisons fail instead
        // of reading an empty optional.
        const QDateTime next = rig.notices().armedAt(dailySummaryId).value_or(QDateTime());
        // Compared as local time and calendar day, which holds across a clock change where a fixed
        // step of 24 hours would not.
        QCOMPARE(next.toLocalTime().time(), QTime(20, 0));
        QCOMPARE(next.toLocalTime().date(), due.toLocalTime().date().addDays(1));
        // The showing armed the next one, which is taken back so that the test ends with nothing
        // armed.
        rig.notices().cancel(dailySummaryId);
    }

    // With a user manager the notification is its timer, for the local
    // closing time, and comes with the app closed; without one the screen
    // says it comes only while the app is open. Switched off and saved, the
    // timer goes.
    void theNoteUnderTheSwitch_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::newRow("a user manager") << true;
        QTest::newRow("no user manager") << false;
    }
    void theNoteUnderTheSwitch()
    {
        QFETCH(bool, manager);
        NotificationServerDouble server(*bus);
        // The folder for the timer's unit files. It is declared before the manager and the rig, so
        // it is removed after both are gone.
        QTemporaryDir units;
        // Without a manager there is nothing on the bus to take the timers, which is the second
        // table row. The pointer is null then, so the code below uses it only under the same
        // condition.
        std::unique_ptr<UserManagerDouble> userManager =
            manager ? std::make_unique<UserManagerDouble>(*bus, units.path()) : nullptr;
        SummaryRig rig;
        // Comes before the settings are opened, since the opening arms the notification through
        // this schedule.
        rig.keepThroughUserManager(units.path());
        if (shootingScreens())
            rig.navigator.show();
        rig.openSettings();
        QTRY_VERIFY(rig.armed().has_value());
        // The words must match the label exactly, as they are compared both after opening and
        // after saving.
        const QString note = QStringLiteral("Shown only while Tandivo is open on this computer");
        const QString timer = QStringLiteral("tandivo-daily-summary.timer");
        if (manager) {
            // The timer is expected once and as the only active one.
            QTRY_COMPARE(userManager->active, QStringList{timer});
            // The moment is written as local time with the zone's name, so the user manager works
            // out the instant by the zone's own rules.
            QVERIFY(userManager->started.value(timer).contains(
                QStringLiteral("\nOnCalendar=2026-06-10 20:00:00 %1\n").arg(m_zone)));
            // The note is empty from the start, so an immediate look would prove little; the wait
            // gives a wrong note time to appear.
            QTest::qWait(100);
            QCOMPARE(rig.text("whileOpenNote"), QString());
        } else {
            QTRY_COMPARE(rig.text("whileOpenNote"), note);
        }
        shootScreen(rig.navigator.window(), manager ? QStringLiteral("summary-settings-user-manager")
                                                    : QStringLiteral("summary-settings-no-user-manager"));
        rig.child<QCheckBox>("viaApp")->click();
        rig.child<QPushButton>("saveSummarySettings")->click();
        // The summary itself stays on, only its notification here was switched off, so the message
        // still names the closing time.
        QTRY_COMPARE(rig.snack(), QStringLiteral("Summary set for %1.").arg(shortTime(20, 0)));
        QCOMPARE(rig.armed(), std::nullopt);
        if (manager) {
            QTRY_VERIFY(userManager->active.isEmpty());
            // The unit files have to be deleted as well as the timer stopped, or the user manager
            // could find them again later.
            QTRY_COMPARE(QDir(units.path()).entryList(QDir::Files), QStringList());
        }
        // Without a user manager the note stays even after the switch is off: it tells of this
        // computer and not of the switch.
        QCOMPARE(rig.text("whileOpenNote"), manager ? QString() : note);
        QVERIFY(server.shown.isEmpty());
    }

    // When a session begins the stored settings arm the notification, for
    // those who read the reports; a failed read arms nothing; signing out
    // takes it back.
    void armedAtSignIn_data()
    {
        // The role decides whether the settings are read at all, and the settings whether anything
        // is armed.
        QTest::addColumn<QString>("role");
        QTest::addColumn<Reply>("settings");
        QTest::addColumn<bool>("armed");
        QTest::newRow("manager") << "MANAGER" << Reply::json(kSettings) << true;
        // The answers in this row and the next hold a single key. That one switch being off is
        // enough to arm nothing.
        QTest::newRow("notification off") << "ADMIN" << Reply::json(R"({"viaApp":false})") << false;
        QTest::newRow("summary off") << "ADMIN" << Reply::json(R"({"enabled":false})") << false;
        QTest::newRow("not read") << "ADMIN" << Reply::drop() << false;
        // The stored settings would arm it, so only the role keeps the cashier from it.
        QTest::newRow("cashier") << "CASHIER" << Reply::json(kSettings) << false;
    }
    void armedAtSignIn()
    {
        QFETCH(QString, role);
        QFETCH(Reply, settings);
        QFETCH(bool, armed);
        NotificationServerDouble server(*bus);
        SummaryRig rig;
        rig.server.reply("GET", "/reports/daily-summary/settings", settings);
        // Stored before restore(), which brings the session back from what is kept in the
        // preferences.
        rig.prefs.setValue(QStringLiteral("role"), role);
        // Made before the session begins, so that it is there to notice the beginning and later
        // the signing out.
        DailySummarySessions sessions(rig.scope);
        wait(rig.session.restore());
        if (role != u"CASHIER")
            QTRY_VERIFY(rig.count("GET", "/reports/daily-summary/settings") > 0);
        // The arming follows the read by some turns of the event loop, so it is waited for. The
        // expected instant is today's closing time, as the clock stands at 15:00.
        if (armed)
            QTRY_COMPARE(rig.armed(),
                         std::optional<QString>(
                             QDateTime(QDate(2026, 6, 10), QTime(20, 0)).toUTC().toString(Qt::ISODate)));
        // Time for a read or an arming that should not happen, which the checks below would
        // otherwise be too early to see.
        QTest::qWait(100);
        // A read that got no answer may have been tried again by the client.
        QCOMPARE(rig.count("GET", "/reports/daily-summary/settings") > 0, role != u"CASHIER");
        QCOMPARE(rig.armed().has_value(), armed);
        wait(rig.session.logout());
        // Holds in all the table rows: signing out leaves nothing armed, whether or not something
        // was before.
        QCOMPARE(rig.armed(), std::nullopt);
        QVERIFY(server.shown.isEmpty());
    }

    // The cash reminder's test shares the number 8802: shown while the
    // summary is armed and on screen, it replaces and takes back neither.
    void theCashTestLeavesTheSummary()
    {
        NotificationServerDouble server(*bus);
        SummaryRig rig;
        rig.openSettings();
        QTRY_VERIFY(rig.armed().has_value());
        // Short waits and a clock set to the armed moment make the schedule show the summary now,
        // so it is on screen when the cash test comes.
        rig.notices().setLongestWait(std::chrono::milliseconds(5));
        rig.clock.fixed = QDateTime::fromString(*rig.armed(), Qt::ISODate);
        QTRY_COMPARE(server.shown.size(), 1);
        // The server's number for the shown summary, needed to check afterwards that this very
        // notification is still open.
        const uint summaryShown = server.shown[0].id;
        // Taken after the showing, so this is already the next closing time and not the one just
        // passed.
        const std::optional<QString> next = rig.armed();
        QVERIFY(next.has_value());
        cash::CashNotify cash(rig.notices(), rig.clock);
        QVERIFY(wait(cash.showCashReminderNow()));
        QCOMPARE(server.shown.size(), 2);
        // A replaces value of 0 asks for a notification of its own; another number would have put
        // the cash text in the summary's place.
        QCOMPARE(server.shown[1].replaces, 0u);
        QVERIFY(server.closed.isEmpty());
        QVERIFY(server.open().contains(summaryShown));
        // The summary's next moment is untouched, although the two share a number.
        QCOMPARE(rig.armed(), next);
        // Takes back the moment still armed for the next day.
        rig.notices().cancel(dailySummaryId);
    }
};

// Takes the place of QTEST_MAIN because the whole class runs twice, once per zone, under a single
// QApplication.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failed = 0;
    for (const char *zone : {"Africa/Accra", "America/New_York"}) {
        // Setting the variable alone is not enough: tzset() makes the C library read it again, so
        // local times follow the new zone. Both come before the test object is made.
        qputenv("TZ", zone);
        tzset();
        qInfo("time zone %s", zone);
        TestDailySummary test{QString::fromLatin1(zone)};
        // qExec gives the number of failed tests. The sum over both zones is the exit code, so a
        // failure in the first run is not hidden by a clean second one.
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed;
}

#include "tst_daily_summary.moc"
