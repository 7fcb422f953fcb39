// The hotel's reports against the built stand-in service (tandivo-standin, a
// hotel): a booking taken at the desk appears among the arrivals of its
// period, adds its nights to the room nights sold, and is not in the
// arrivals of last month. With TANDIVO_HOTEL_SHOTS set to a folder, each
// view is saved there as a picture of 1366x768.
#include "features/hotel/hotel_routes.h"
#include "features/hotel/reports/hotel_reports_screen.h"

#include "services/settings/settings_provider.h"
#include "shared/ui/theme.h"

#include "screen_rig.h"
#include "standin_process.h"
#include "task_wait.h"

#include <boost/json.hpp>

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

// Returns at once when the variable is unset, which spares an ordinary run the one-second wait
// before each picture. What is grabbed is the whole navigator, so the picture's size is the one
// signedInRig gives it. The result of save is not looked at: the folder has to exist already.
void shoot(ScreenRig &rig, const char *name)
{
    const QByteArray folder = qgetenv("TANDIVO_HOTEL_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(1000); // the chart's animation
    rig.navigator.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

// Waits in two steps: up to 500 ms for the loading widget to appear, then up to 30 s for it to go.
// Without the first step a call made just after a click could find the widget still hidden and
// return with the old report on the page. The first result is dropped, since a quick answer may
// come and go unnoticed.
void loaded(HotelReportsScreen *screen)
{
    auto *loading = screen->findChild<QWidget *>(QStringLiteral("reportsLoading"));
    (void)QTest::qWaitFor([loading] { return loading->isVisible(); }, 500);
    // A QVERIFY here would leave just this helper and let the test read on, so qFatal ends the run
    // instead.
    if (!QTest::qWaitFor([loading] { return !loading->isVisible(); }, 30000))
        qFatal("the report did not load");
}

// Takes the hour as local time and writes it in UTC: on a machine one hour ahead of UTC, utcAt(0,
// 14) is today's date with 13:00:00.000Z.
std::string utcAt(int days, int hour)
{
    return QDateTime(QDate::currentDate().addDays(days), QTime(hour, 0))
        .toUTC()
        .toString(Qt::ISODateWithMs)
        .toStdString();
}

QStringList titles(QListView *list)
{
    QStringList out;
    // A null list gives no titles, which lets a caller pass the result of maybeChild unchecked.
    for (int r = 0; list && r < list->model()->rowCount(); ++r)
        out << list->model()->index(r, 0).data().toString();
    return out;
}

// The room nights of the summary line ("12 room-nights sold • ...").
int roomNights(ScreenRig &rig)
{
    // Text before the first blank, read as a number; toInt gives 0 when it does not read.
    return rig.navigator.top()
        ->findChild<QLabel *>(QStringLiteral("reportSummary"))
        ->text()
        .section(u' ', 0, 0)
        .toInt();
}

} // namespace

class TestHotelReportsStandin : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after m_dir and so destroyed before it: the service goes before its folder is
    // removed.
    std::unique_ptr<StandinProcess> m_service;

    // The order matters: the address is set before the login, and the routes are registered before
    // a test opens a screen on the rig.
    std::unique_ptr<ScreenRig> signedInRig()
    {
        auto rig = std::make_unique<ScreenRig>();
        rig->client.setBaseUrl(m_service->baseUrl());
        rig->client.setTimeout(std::chrono::seconds(60));
        wait(rig->session.login(QString::fromStdString(kDemoAdmin), QStringLiteral("demo1234")));
        wait(rig->scope.settings().load());
        registerHotelRoutes(rig->routes());
        rig->navigator.resize(1366, 768);
        return rig;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path(), QStringList{"--business", "hotel"});
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void deskBookingInArrivalsOfItsPeriod()
    {
        auto rig = signedInRig();
        auto *screen = rig->open<HotelReportsScreen>();
        loaded(screen);
        // Taken as a starting point because the service may hold bookings of its own for this
        // month; the test compares the difference, not a fixed count.
        const int nightsBefore = roomNights(*rig);
        rig->closeTop();

        // Two nights from today, as the front desk's booking dialog sends it.
        const std::string token = m_service->signIn(kDemoAdmin);
        const bj::object booking{
            {"guestName", "Akua Report"},
            {"guestPhone", nullptr},
            {"guests", 1},
            {"roomTypeId", "rt-standard"},
            {"checkIn", utcAt(0, 14)},
            {"checkOut", utcAt(2, 11)},
            {"rate", 350},
            {"deposit", 0},
            {"amountPaid", 0},
            {"source", "WALK_IN"},
            {"clientUuid", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()}};
        QCOMPARE(m_service->send("POST", "/hotel/reservations", booking, token).status, 201);

        // A new screen has to ask the service again, since the booking went straight to the
        // service and not through the first screen.
        screen = rig->open<HotelReportsScreen>();
        loaded(screen);
        // "This month" ends with today: tonight counts, tomorrow night not yet.
        QCOMPARE(roomNights(*rig), nightsBefore + 1);
        shoot(*rig, "reports-trend.png");
        screen->showView(QStringLiteral("movements"));
        auto *arrivals = rig->child<QListView>("arrivalsList");
        QVERIFY(titles(arrivals).contains(QStringLiteral("Akua Report • Standard Room")));
        shoot(*rig, "reports-movements.png");
        screen->showView(QStringLiteral("roomTypes"));
        shoot(*rig, "reports-room-types.png");
        screen->showView(QStringLiteral("ledger"));
        shoot(*rig, "reports-ledger.png");

        QTest::mouseClick(rig->child<QPushButton>("reportRange_lastMonth"), Qt::LeftButton);
        loaded(screen);
        screen->showView(QStringLiteral("movements"));
        // The list may be missing when last month has no arrivals; titles then gives an empty list
        // and the check still holds.
        QVERIFY(!titles(rig->maybeChild<QListView>("arrivalsList"))
                     .contains(QStringLiteral("Akua Report • Standard Room")));
        QTest::mouseClick(rig->child<QPushButton>("reportGroupBy_week"), Qt::LeftButton);
        loaded(screen);
        rig->closeTop();
        // Lets requests still under way end before the rig is destroyed.
        QTRY_COMPARE(rig->client.unfinished(), 0);
    }

    // The answer's own sums agree with its lists; a period is asked by its limits.
    void answerHoldsTogether()
    {
        const std::string token = m_service->signIn(kDemoAdmin);
        // From midnight three days ago to midnight four days ahead is seven local days, hence the
        // seven points of the daily series below.
        const std::string from = utcAt(-3, 0);
        const std::string to = utcAt(4, 0);
        const auto query = [&](const char *groupBy) {
            return "/hotel/reports?from=" + from + "&to=" + to + "&groupBy=" + groupBy;
        };
        const Answer weekly = m_service->get(query("week"), token);
        QCOMPARE(weekly.status, 200);
        const bj::object answer = weekly.json().as_object();
        const bj::object &summary = answer.at("summary").as_object();
        // Twelve rooms, one of them out of order.
        QCOMPARE(answer.at("sellableRooms").to_number<int>(), 11);
        QCOMPARE(summary.at("arrivals").to_number<int>(), int(answer.at("arrivals").as_array().size()));
        QCOMPARE(summary.at("departures").to_number<int>(), int(answer.at("departures").as_array().size()));
        // Seven days can touch two calendar weeks, so the nights are added over the whole series.
        int nights = 0;
        for (const bj::value &p : answer.at("series").as_array()) {
            QVERIFY(p.as_object().at("label").as_string().starts_with("Week of "));
            nights += p.as_object().at("roomNights").to_number<int>();
        }
        QCOMPARE(nights, summary.at("roomNights").to_number<int>());
        double owed = 0;
        for (const bj::value &g : answer.at("ledger").as_array())
            owed += g.as_object().at("balance").to_number<double>();
        QCOMPARE(owed, summary.at("outstanding").to_number<double>());
        const Answer daily = m_service->get(query("day"), token);
        QCOMPARE(int(daily.json().as_object().at("series").as_array().size()), 7);
        QCOMPARE(m_service->get(query("year"), token).status, 400);
    }
};

// Written out instead of QTEST_MAIN because the theme needs the QApplication and has to be applied
// before the first test builds a widget.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The application's look, for the pictures.
    ui::applyTheme(app);
    TestHotelReportsStandin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotel_reports_standin.moc"
