// The front desk against the built stand-in service (tandivo-standin, a
// hotel): a booking taken in the dialog shows in the reservations and, on its
// day, among the arrivals; a booking whose answer was lost and that is sent
// again is one booking at the service; a cleaner's screen holds no door PIN.
// A stay from the booking sheet: check-in with its door PIN (copied, never
// logged or cached), a charge, a payment above the balance refused and one
// whose answer was lost taken once, and the check-out.
// With TANDIVO_HOTEL_SHOTS set to a folder, the screens are saved there as
// pictures of 1366x768.
#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/home/hotel_home_screen.h"
#include "features/hotel/hotel_routes.h"
#include "features/hotel/reservations/booking_dialog.h"
#include "features/hotel/stay/door_dialogs.h"

#include "data/local/response_cache.h"
#include "platform/clipboard.h"
#include "shared/bottom_sheet.h"
#include "shared/snack_bar.h"
#include "shared/ui/form_field.h"

#include "services/settings/settings_provider.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/theme.h"

#include "screen_rig.h"
#include "standin_process.h"
#include "task_wait.h"

#include <boost/json.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStandardItemModel>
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

// Everything the desk asks is passed to the service; the first answer to a
// POST on `lose` (a booking by default) is lost on the way back.
struct LosingProxy
{
    explicit LosingProxy(int port, std::string losing = "/hotel/reservations")
        : upstream(port), lose(std::move(losing))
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
            if (r.method == "POST" && r.path.ends_with(lose) && !lost.exchange(true))
                return Reply::drop();
            return Reply::json(res->body, res->status);
        });
    }
    int upstream;
    std::string lose;
    std::atomic<bool> lost = false;
    StandinServer server;
};

// Every message written while it lives.
struct LogCapture
{
    LogCapture()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            s_lines.append(text);
        });
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    static inline QStringList s_lines;
    QtMessageHandler m_previous;
};

// Whether the dialog closes (it may be deleted once closed).
bool closes(QWidget *dialog)
{
    QPointer<QWidget> guard(dialog);
    return QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 20000);
}

// The visible dialog or sheet of that name under `root`, once it shows.
template <typename T> T *shown(QWidget *root, const char *name)
{
    T *found = nullptr;
    const bool ok = QTest::qWaitFor(
        [&] {
            for (T *w : root->window()->findChildren<T *>(QLatin1String(name)))
                if (w->isVisible())
                    return (found = w) != nullptr;
            return false;
        },
        20000);
    if (!ok)
        qFatal("no %s shown", name);
    return found;
}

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

    std::optional<Reservation> bookingOn(HotelScreen *screen, const QString &guest)
    {
        for (const Reservation &r : screen->data().reservations)
            if (r.guestName == guest)
                return r;
        return std::nullopt;
    }

    // Yaa, due today, from the booking sheet to the check-out: the first free
    // standard room marked (101 is taken), a door PIN shown and copied, a
    // charge, a payment above the balance refused under its field, one whose
    // answer was lost taken once on the retry, and the check-out of the rest.
    // The PIN is never logged and never in the response cache.
    void stayFromCheckInToCheckOut()
    {
        LogCapture log;
        platform::RecordingClipboard clipboard;
        platform::ScopedCurrent<platform::Clipboard> useClipboard(clipboard);
        LosingProxy proxy(m_service->port(), "/payment");
        auto rig = rigAt(proxy.server.baseUrl(), kDemoAdmin);
        db::ResponseCache cache(rig->database);
        rig->client.setCache(&cache);
        HotelScreen *screen = openDesk(*rig, false);
        const QString yaa = QStringLiteral("Yaa Asantewaa");

        screen->actions().openBooking(*bookingOn(screen, yaa));
        QTest::mouseClick(shown<BottomSheet>(screen, "staySheet")->findChild<QPushButton *>("stayCheckIn"),
                          Qt::LeftButton);
        auto *checkIn = shown<ui::DialogFrame>(screen, "checkInDialog");
        QVERIFY(checkIn->findChild<QRadioButton *>("room_room-102")->isChecked());
        QCOMPARE(checkIn->findChild<QLabel *>("roomState_room-103")->text(), QStringLiteral("Not yet cleaned • 1"));
        QVERIFY(!checkIn->findChild<QRadioButton *>("room_room-101"));
        shoot(*rig, "check-in-dialog.png", checkIn);
        QTest::keyClick(checkIn, Qt::Key_Return);
        auto *access = shown<DoorAccessDialog>(screen, "doorAccessDialog");
        const QString pin = access->findChild<QLabel *>("doorPin")->text();
        QCOMPARE(pin.size(), 6);
        shoot(*rig, "door-pin.png", access);
        QTest::mouseClick(access->findChild<QPushButton *>("copyDoorPin"), Qt::LeftButton);
        QCOMPARE(clipboard.copied, QStringList{pin});
        QCOMPARE(SnackBar::current(screen)->text(), QStringLiteral("PIN copied."));
        QTest::keyClick(access, Qt::Key_Escape);
        QVERIFY(closes(access));
        QCOMPARE(bookingOn(screen, yaa)->status, stay::checkedIn);
        QCOMPARE(bookingOn(screen, yaa)->doorPasscode, std::optional(pin));
        // The PIN opened the door once, as the lock records it.
        screen->actions().doorEvents(*bookingOn(screen, yaa));
        auto *events = shown<DoorEventsDialog>(screen, "doorEventsDialog");
        QTRY_COMPARE(events->records()->rowCount(), 1);
        QVERIFY(events->records()->item(0)->text().startsWith(QStringLiteral("Passcode • Yaa Asantewaa\n")));
        shoot(*rig, "door-events.png", events);
        QTest::keyClick(events, Qt::Key_Escape);
        QVERIFY(closes(events));

        // Two nights at 350: 700 owed. A charge of 45.50.
        screen->actions().openBooking(*bookingOn(screen, yaa));
        auto *sheet = shown<BottomSheet>(screen, "staySheet");
        QCOMPARE(sheet->findChild<QLabel *>("stayPin")->text(), QStringLiteral("Door PIN: %1").arg(pin));
        shoot(*rig, "stay-sheet.png");
        QTest::mouseClick(sheet->findChild<QPushButton *>("stayCharge"), Qt::LeftButton);
        auto *charge = shown<ui::DialogFrame>(screen, "chargeDialog");
        QTest::keyClicks(charge->findChild<QLineEdit *>("chargeDescription"), QStringLiteral("Laundry"));
        QTest::keyClicks(charge->findChild<QLineEdit *>("chargeAmount"), QStringLiteral("45.50"));
        QTest::keyClick(charge, Qt::Key_Return);
        waitForLoad(*rig, screen);
        QCOMPARE(bookingOn(screen, yaa)->total, 745.5);

        screen->actions().openBooking(*bookingOn(screen, yaa));
        QTest::mouseClick(shown<BottomSheet>(screen, "staySheet")->findChild<QPushButton *>("stayPayment"),
                          Qt::LeftButton);
        auto *payment = shown<ui::DialogFrame>(screen, "paymentDialog");
        auto *amount = payment->findChild<QLineEdit *>("paymentAmount");
        QTest::keyClicks(amount, QStringLiteral("800"));
        QTest::keyClick(payment, Qt::Key_Return);
        QCOMPARE(payment->findChild<ui::FormField *>("paymentAmountField")->error(),
                 std::optional<QString>(QStringLiteral("More than the balance of GHS 745.50.")));
        amount->clear();
        QTest::keyClicks(amount, QStringLiteral("300"));
        shoot(*rig, "payment-dialog.png", payment);
        QTest::keyClick(payment, Qt::Key_Return);
        QTRY_COMPARE(payment->failureLine()->text(), QStringLiteral("No connection to the server."));
        QVERIFY(payment->isVisible());
        QCOMPARE(amount->text().toDouble(), 300.0);
        QTest::keyClick(payment, Qt::Key_Return);
        waitForLoad(*rig, screen);
        QCOMPARE(bookingOn(screen, yaa)->amountPaid, 300.0);

        screen->actions().checkOut(*bookingOn(screen, yaa));
        auto *checkOut = shown<ui::DialogFrame>(screen, "checkOutDialog");
        QCOMPARE(checkOut->findChild<QLabel *>("checkOutBalance")->text(), QStringLiteral("Balance due: GHS 445.50"));
        QCOMPARE(checkOut->findChild<QLineEdit *>("checkOutPayment")->text(), QStringLiteral("445.50"));
        QVERIFY(!checkOut->findChild<QCheckBox *>("allowCredit")->isChecked());
        shoot(*rig, "check-out-dialog.png", checkOut);
        QTest::keyClick(checkOut, Qt::Key_Return);
        waitForLoad(*rig, screen);
        QCOMPARE(bookingOn(screen, yaa)->status, stay::checkedOut);
        QCOMPARE(bookingOn(screen, yaa)->amountPaid, 745.5);

        rig->closeTop();
        QTRY_COMPARE(rig->client.unfinished(), 0);
        for (const QString &line : LogCapture::s_lines)
            QVERIFY2(!line.contains(pin), qPrintable(line));
        const auto bodies = wait(rig->database.withConnection<QStringList>([](QSqlDatabase &db) {
            QStringList out;
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT body FROM cached_responses"));
            while (q.next())
                out.append(q.value(0).toString());
            return out;
        }));
        QVERIFY(!bodies.isEmpty());
        for (const QString &body : bodies)
            QVERIFY(!body.contains(pin));
        rig->client.setCache(nullptr);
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
