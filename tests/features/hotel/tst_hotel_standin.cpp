// The front desk against the built stand-in service (tandivo-standin, a
// hotel): a booking taken in the dialog shows in the reservations and, on its
// day, among the arrivals; a booking whose answer was lost and that is sent
// again is one booking at the service; a cleaner's screen holds no door PIN.
// With TANDIVO_HOTEL_SHOTS set to a folder, the screens are saved there as
// pictures of 1366x768.
#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/home/hotel_home_screen.h"
#include "features/hotel/hotel_routes.h"
#include "features/hotel/reservations/booking_dialog.h"

#include "services/settings/settings_provider.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/theme.h"

#include "screen_rig.h"
#include "standin_process.h"
#include "task_wait.h"

#include <boost/json.hpp>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <httplib.h>

#include <atomic>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

const std::string kCleaner = "cleaner@demo.tandivo";

// The window as a user sees it, with the dialog open over it when one is.
void shoot(ScreenRig &rig, const char *name, QWidget *dialog = nullptr)
{
    const QByteArray folder = qgetenv("TANDIVO_HOTEL_SHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);
    QPixmap shot = rig.navigator.grab();
    if (dialog) {
        QPainter p(&shot);
        p.fillRect(shot.rect(), QColor(0, 0, 0, 90));
        const QPoint at((shot.width() - dialog->width()) / 2, (shot.height() - dialog->height()) / 2);
        p.drawPixmap(at, dialog->grab());
    }
    shot.save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
}

// Everything the desk asks is passed to the service; the first booking's
// answer is lost on the way back.
struct LosingProxy
{
    explicit LosingProxy(int port) : upstream(port)
    {
        server.setFallback([this](const RecordedRequest &r) {
            httplib::Client client("127.0.0.1", upstream);
            // A sign-in hashes its password: slow in the sanitizer build on a busy machine.
            client.set_read_timeout(std::chrono::seconds(60));
            httplib::Headers headers{{"Authorization", r.header("Authorization")}};
            const std::string target = r.rawPath + (r.rawQuery.empty() ? "" : "?" + r.rawQuery);
            httplib::Result res = r.method == "GET"
                                      ? client.Get(target, headers)
                                      : (r.method == "POST" ? client.Post(target, headers, r.body, "application/json")
                                                            : client.Put(target, headers, r.body, "application/json"));
            if (!res)
                return Reply::drop();
            if (r.method == "POST" && r.path == "/hotel/reservations" && !lost.exchange(true))
                return Reply::drop();
            return Reply::json(res->body, res->status);
        });
    }
    int upstream;
    std::atomic<bool> lost = false;
    StandinServer server;
};

} // namespace

class TestHotelStandin : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<StandinProcess> m_service;

    // A rig whose client talks to `baseUrl`, signed in as `email`.
    std::unique_ptr<ScreenRig> rigAt(const QString &baseUrl, const std::string &email)
    {
        auto rig = std::make_unique<ScreenRig>();
        rig->client.setBaseUrl(baseUrl);
        rig->client.setTimeout(std::chrono::seconds(60));
        wait(rig->session.login(QString::fromStdString(email), QStringLiteral("demo1234")));
        wait(rig->scope.settings().load());
        registerHotelRoutes(rig->routes());
        return rig;
    }

    static HotelScreen *openDesk(ScreenRig &rig, bool housekeepingOnly)
    {
        auto *screen = rig.open<HotelScreen>(housekeepingOnly);
        auto *content = screen->findChild<QWidget *>(QStringLiteral("hotelContent"));
        if (!QTest::qWaitFor([content] { return content->isVisible(); }, 20000))
            qFatal("the front desk did not load");
        return screen;
    }

    static BookingDialog *openBooking(ScreenRig &rig, const QString &guest)
    {
        QTest::mouseClick(rig.child<QToolButton>("newBooking"), Qt::LeftButton);
        BookingDialog *dialog = nullptr;
        if (!QTest::qWaitFor([&] { return (dialog = rig.maybeChild<BookingDialog>("bookingDialog")); }, 5000))
            qFatal("no booking dialog");
        dialog->findChild<QLineEdit *>(QStringLiteral("guestName"))->setText(guest);
        return dialog;
    }

    static void waitForLoad(ScreenRig &rig, HotelScreen *screen)
    {
        auto *content = screen->findChild<QWidget *>(QStringLiteral("hotelContent"));
        // The reload may already be under way, or over.
        (void)QTest::qWaitFor([&] { return !content->isVisible(); }, 2000);
        if (!QTest::qWaitFor([content] { return content->isVisible(); }, 20000))
            qFatal("the front desk did not load again");
        Q_UNUSED(rig);
    }

    static QStringList guestsIn(const QList<Reservation> &list)
    {
        QStringList names;
        for (const Reservation &r : list)
            names << r.guestName;
        return names;
    }

    int bookingsOf(const QString &guest)
    {
        const std::string token = m_service->signIn(kDemoAdmin);
        const bj::value all = m_service->get("/hotel/reservations", token).json();
        int n = 0;
        for (const bj::value &r : all.as_array())
            n += r.as_object().at("guestName") == bj::value(guest.toStdString());
        return n;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path(), QStringList{"--business", "hotel"});
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void bookingShowsInReservationsAndArrivals()
    {
        auto rig = rigAt(m_service->baseUrl(), kDemoAdmin);
        rig->open<HotelHomeScreen>();
        shoot(*rig, "hotel-home.png");
        HotelScreen *screen = openDesk(*rig, false);
        shoot(*rig, "front-desk.png");
        BookingDialog *dialog = openBooking(*rig, QStringLiteral("Akua Standin"));
        QTRY_VERIFY(!dialog->availabilityText().isEmpty());
        shoot(*rig, "booking-dialog.png", dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("book")), Qt::LeftButton);
        waitForLoad(*rig, screen);

        QVERIFY(guestsIn(screen->data().reservations).contains(QStringLiteral("Akua Standin")));
        // Booked from now: its day is today.
        QVERIFY(guestsIn(screen->data().desk.arrivals).contains(QStringLiteral("Akua Standin")));
        screen->showView(HotelScreen::reservationsView);
        shoot(*rig, "reservations.png");
        QCOMPARE(bookingsOf(QStringLiteral("Akua Standin")), 1);
        rig->closeTop();
        rig->closeTop();
        QTRY_COMPARE(rig->client.unfinished(), 0);
    }

    void lostAnswerThenRetryIsOneBooking()
    {
        LosingProxy proxy(m_service->port());
        auto rig = rigAt(proxy.server.baseUrl(), kDemoAdmin);
        HotelScreen *screen = openDesk(*rig, false);
        BookingDialog *dialog = openBooking(*rig, QStringLiteral("Kofi Twice"));
        auto *book = dialog->findChild<ui::BusyButton *>(QStringLiteral("book"));
        QTest::mouseClick(book, Qt::LeftButton);
        QTRY_COMPARE(dialog->failureLine()->text(), QStringLiteral("No connection to the server."));
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(book, Qt::LeftButton);
        waitForLoad(*rig, screen);
        QCOMPARE(bookingsOf(QStringLiteral("Kofi Twice")), 1);
        QCOMPARE(guestsIn(screen->data().reservations).count(QStringLiteral("Kofi Twice")), 1);
        rig->closeTop();
        QTRY_COMPARE(rig->client.unfinished(), 0);
    }

    // The demo has guests with door PINs: a cleaner reads none of them.
    void cleanerSeesNoDoorPins()
    {
        {
            auto admin = rigAt(m_service->baseUrl(), kDemoAdmin);
            HotelScreen *desk = openDesk(*admin, false);
            bool anyPin = false;
            for (const Reservation &r : desk->data().reservations)
                anyPin = anyPin || r.doorPasscode.has_value();
            QVERIFY(anyPin);
            admin->closeTop();
            QTRY_COMPARE(admin->client.unfinished(), 0);
        }
        auto rig = rigAt(m_service->baseUrl(), kCleaner);
        QVERIFY(rig->session.user().isCleaner());
        HotelScreen *screen = openDesk(*rig, true);
        shoot(*rig, "cleaner.png");
        QVERIFY(!screen->data().desk.rooms.isEmpty());
        for (const QList<Reservation> &list :
             {screen->data().reservations, screen->data().desk.arrivals, screen->data().desk.departures})
            for (const Reservation &r : list)
                QVERIFY2(!r.doorPasscode, qPrintable(r.guestName));
        rig->closeTop();
        QTRY_COMPARE(rig->client.unfinished(), 0);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The application's look, for the pictures.
    ui::applyTheme(app);
    TestHotelStandin test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotel_standin.moc"
