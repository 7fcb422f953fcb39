// The hotel set-up panel against the in-process stand-in: the four reads
// joined (one failing fails the load), the locks fetched once, the section
// kept across reloads, the booking-link strip; the rows' lines; what the
// dialogs send for what was typed (and refuse to send), a refused change
// keeping the dialog and its fields; removals; "Sync now" and the export
// links; the lock card, the room lock choices and the mapping of a lock
// already on another door; the connect checks, a refused connect, and no
// lock secret in the debug log, the response cache or a reopened dialog.
#include "features/hotel/hotel_routes.h"
#include "features/hotel/setup/hotel_manager.h"
#include "features/hotel/setup/setup_row.h"
#include "features/hotel/setup/setup_text.h"

#include "core/async.h"
#include "data/local/response_cache.h"
#include "platform/clipboard.h"
#include "platform/file_chooser.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/settings_route_types.h"
#include "shared/snack_bar.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/segmented_control.h"

#include "confirm_answer.h"
#include "screen_rig.h"
#include "screen_shot.h"
#include "task_wait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace tandivo;
using namespace tandivo::test;
using hotel::HotelManager;

namespace {

// The two types differ on purpose: the first sends its numbers as numbers, the second sends rate
// and capacity as text and leaves out roomCount, which the row then shows as 0 room(s). Their
// order counts too: "rt-std" is the type a new room starts with, and index 1 in a type drop-down
// is "rt-dlx".
const std::string kTypes = R"([{"id":"rt-std","name":"Standard","baseRate":350,"capacity":2,"roomCount":4,
 "amenities":"WiFi","imageUrl":""},{"id":"rt-dlx","name":"Deluxe","baseRate":"1500","capacity":"3"}])";
// Three door states in a fixed order that the lock tests use as indexes: 101 has a listed lock,
// 102 has "L-old", which kLocks does not list, and 103 has none. Room 103 also sends its number as
// a JSON number and has neither type nor floor.
const std::string kRooms = R"([
 {"id":"r101","number":"101","roomTypeId":"rt-std","roomType":{"id":"rt-std","name":"Standard"},"floor":"1st Floor",
  "lockId":"L1","lockName":"Door 101"},
 {"id":"r102","number":"102","roomTypeId":"rt-dlx","roomType":{"name":"Deluxe"},"floor":null,"lockId":"L-old"},
 {"id":"r103","number":103}])";
// It has an import link but no sync time, so its row reads "Never synced" rather than the
// export-only line.
const std::string kChannels =
    R"([{"id":"c1","name":"Harbour","roomTypeId":"rt-std","roomType":{"name":"Standard"},
 "icalUrl":"https:\/\/ota.test/h.ics","lastSyncAt":null}])";
// Leaves out the region on purpose; the lock card is expected to show EU for it.
const std::string kConnected = R"({"connected":true,"username":"frontdesk","lastError":null})";
// One id is text and the other a number. Room lock requests have to send an id back in the form it
// came, so "Spare" goes out as 7 and not as "7".
const std::string kLocks = R"([{"lockId":"L1","lockName":"Door 101"},{"lockId":7,"lockName":"Spare"}])";
// Unusual texts, so that finding one in a log line or a saved answer can hardly be chance. The
// password holds blanks, which also shows that it is sent as typed.
const QString kSecret = QStringLiteral("client-secret-9f3a");
const QString kPassword = QStringLiteral("pass word 77");

// Global because a Qt message handler is a plain function and can carry no object with it. It
// outlives the single test, so the test that uses it clears it first.
QStringList debugLines;
// Replaces Qt's own output while installed: the lines are kept here and not printed.
void keepDebugLine(QtMsgType, const QMessageLogContext &, const QString &text)
{
    debugLines << text;
}

// A signed-in administrator with a server that answers the panel's four reads and the lock list. A
// test changes an answer by calling server.reply again for the same method and path; to affect the
// first load it has to do so before open(). Members of the base, such as server, client and scope,
// are used directly by the tests.
struct SetupRig : ScreenRig
{
    // Has to stand before useClipboard, which refers to it: members are built in this order and
    // destroyed in the reverse, so the recorder outlives its use as the current clipboard.
    platform::RecordingClipboard clipboard;
    platform::ScopedCurrent<platform::Clipboard> useClipboard{clipboard};

    // The settings are loaded here, before a panel exists, so a test that needs another slug or
    // currency passes it to the constructor; a reply set afterwards would come too late for this
    // load.
    explicit SetupRig(const std::string &settings = R"({"tenantSlug":"labadi-lodge"})")
    {
        // Token, user id and role are stored first because session.restore() comes next and no
        // login request is made in this rig.
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
        wait(session.restore());
        server.reply("GET", "/settings", Reply::json(settings));
        wait(scope.settings().load());
        server.reply("GET", "/hotel/room-types", Reply::json(kTypes));
        server.reply("GET", "/hotel/rooms", Reply::json(kRooms));
        server.reply("GET", "/hotel/channels", Reply::json(kChannels));
        server.reply("GET", "/hotel/lock-integration", Reply::json(kConnected));
        server.reply("GET", "/hotel/locks", Reply::json(kLocks));
    }
    // Runs while the server, the client and the base are still whole. Requests left hanging by a
    // test are released first, otherwise the wait for the client to have nothing unfinished would
    // run its full ten seconds and fail.
    ~SetupRig()
    {
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }

    // Hides the base's open and adds the wait for the first load. A failed load also ends the
    // wait, since ready() asks just whether the loading page is gone; tests of failures depend on
    // that. The lock list is not waited for, so tests that need it wait for m->locks() themselves.
    HotelManager *open()
    {
        auto *m = ScreenRig::open<HotelManager>();
        if (!QTest::qWaitFor([this] { return ready(); }, 10000))
            qFatal("SetupRig: the panel did not load");
        return m;
    }
    // The name of the page now on top of the panel's stack: "hotelSetupLoading",
    // "hotelSetupFailed" or "hotelSetupContent". It takes the first stacked widget found under the
    // top page and expects one to be there.
    QString showing() const
    {
        return navigator.top()->findChild<QStackedWidget *>()->currentWidget()->objectName();
    }
    bool ready() const { return showing() != u"hotelSetupLoading"; }
    // Take loadsBefore before the action that causes the reload. Both halves are needed: before
    // the reload starts the old content is still showing, so ready() alone would be true at once,
    // and the count alone rises while the loading page is up.
    bool shownAgain(int loadsBefore) const
    {
        return QTest::qWaitFor([&] { return server.countOf("GET", "/hotel/rooms") > loadsBefore && ready(); },
                               10000);
    }
    // Sections are chosen by key, not by caption: "types", "rooms", "channels", "website" and
    // "locks".
    void choose(const char *section) const
    {
        child<ui::SegmentedControl>("hotelSetupSection")->segment(QLatin1String(section))->click();
    }
    // Looks for a visible one because a closed dialog may still be a child of the page while it
    // waits to be deleted. Gives null when none is open, which noRoomTypesSaysSo uses as its
    // check.
    ui::DialogFrame *dialog(const char *name) const
    {
        for (auto *d : navigator.top()->findChildren<ui::DialogFrame *>(QLatin1String(name)))
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Empties the field first, as some open filled in, like the sleeps field with "2". The text
    // then goes in as key presses, so the dialog sees the same signals as from a person typing. An
    // empty text leaves the field empty.
    static void type(QWidget *d, const char *field, const QString &text)
    {
        auto *edit = d->findChild<QLineEdit *>(QLatin1String(field));
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
    static QString field(QWidget *d, const char *name)
    {
        return d->findChild<QLineEdit *>(QLatin1String(name))->text();
    }
    // Takes the first button of that name within the widget. When several rows carry the same
    // button, passing a row picks that row's, and passing the whole page picks the first found.
    static void press(QWidget *within, const char *button)
    {
        QTest::mouseClick(within->findChild<QAbstractButton *>(QLatin1String(button)), Qt::LeftButton);
    }
    // The visible texts of labels named `name` on the page.
    QStringList texts(const char *name) const
    {
        // Asks for visibility relative to the top page, which leaves out labels on the stack's
        // hidden pages and hidden rows but does not depend on the window itself being on screen.
        QStringList out;
        for (QLabel *l : navigator.top()->findChildren<QLabel *>(QLatin1String(name)))
            if (l->isVisibleTo(navigator.top()))
                out << l->text();
        return out;
    }
    // No bar and a bar without text both give an empty string, so QTRY_COMPARE can poll it before
    // the message has come.
    QString snack() const
    {
        SnackBar *bar = SnackBar::current(navigator.top());
        return bar ? bar->text() : QString();
    }
    // The body of the latest such request, or an empty string when none has come yet. Tests can
    // therefore poll it with QTRY_COMPARE while a request is still on its way.
    std::string lastBody(const char *method, const char *path) const
    {
        const auto sent = server.requestsTo(method, path);
        return sent.empty() ? std::string() : sent.back().body;
    }
};

// Whether the dialog closes (it may be deleted once closed).
bool closes(QWidget *dialog)
{
    // The guard becomes null when the dialog is deleted, and isVisible is then not called. With a
    // plain pointer the next look after the deletion would read freed memory.
    QPointer<QWidget> guard(dialog);
    return QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 10000);
}

// Writes a real picture of 8 by 6 points, so that the dialog can read it; the file goes when the
// caller's folder does.
QString pngFile(const QTemporaryDir &dir)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = dir.filePath(QStringLiteral("suite.png"));
    image.save(path, "PNG");
    return path;
}

} // namespace

// Each test builds its own SetupRig, so answers, counts and stored settings start afresh in every
// case and the tests do not depend on their order. Functions ending in _data give the rows for the
// test of the same name, which then runs once per row.
class TestHotelSetup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Four reads; the locks fetched once while connected; the section and
    // its add button kept across a reload.
    void loadsAndKeepsTheSection()
    {
        SetupRig rig;
        HotelManager *m = rig.open();
        QCOMPARE(m->roomTypes().size(), 2);
        // Waited for because the lock list is fetched apart from the four reads and may come after
        // the content is shown.
        QTRY_COMPARE(m->locks().size(), 2);
        rig.choose("rooms");
        QCOMPARE(rig.child<QPushButton>("hotelSetupAdd")->text(), QStringLiteral("Add room"));
        rig.choose("website");
        // The website section has nothing to add, so the button is hidden there and has to come
        // back with the next section.
        QVERIFY(!rig.child<QPushButton>("hotelSetupAdd")->isVisible());
        rig.choose("rooms");
        QVERIFY(rig.child<QPushButton>("hotelSetupAdd")->isVisible());
        // A second full load: the four reads stand at two afterwards, one from open() and one from
        // here, while the locks stay at one because the account is connected and its list was
        // fetched before.
        wait(m->load());
        QCOMPARE(m->section(), QStringLiteral("rooms"));
        QCOMPARE(rig.child<QPushButton>("hotelSetupAdd")->text(), QStringLiteral("Add room"));
        for (const char *path :
             {"/hotel/room-types", "/hotel/rooms", "/hotel/channels", "/hotel/lock-integration"})
            QCOMPARE(rig.server.countOf("GET", path), 2);
        QCOMPARE(rig.server.countOf("GET", "/hotel/locks"), 1);
    }

    // A load that answers after a newer one is dropped: the panel shows the newer.
    void newestLoadWins()
    {
        SetupRig rig;
        HotelManager *m = rig.open();
        QCOMPARE(m->rooms().size(), 3);
        // The older load is held at the server by its rooms request, so that the newer one can
        // overtake it.
        rig.server.reply("GET", "/hotel/rooms", Reply::hang());
        startDetached(m->load());
        // The held request has to reach the server before its answer is changed below. If the
        // empty list were set too early, the older load would get it as well and nothing would be
        // overtaken.
        QTRY_COMPARE(rig.server.countOf("GET", "/hotel/rooms"), 2);
        rig.server.reply("GET", "/hotel/rooms", Reply::json("[]"));
        wait(m->load());
        QCOMPARE(m->rooms().size(), 0);
        // Now the older load gets its three rooms. If it were still taken, the list would go from
        // 0 back to 3.
        rig.server.answerHung(Reply::json(kRooms));
        // Waits until the late answer has been received; checking the rooms before that would
        // prove nothing.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QCOMPARE(m->rooms().size(), 0);
        QVERIFY(rig.ready());
    }

    // The settings tab "Hotel" reaches the panel through its route.
    void settingsTabOpensThePanel()
    {
        SetupRig rig;
        hotel::registerHotelRoutes(rig.routes());
        // The page comes without a parent and is owned here. It is declared after the rig and so
        // destroyed before it, while the scope it was built with still exists.
        std::unique_ptr<QWidget> page(rig.routes().routePage(rig.scope, HotelManagerRoute{}));
        QVERIFY(qobject_cast<HotelManager *>(page.get()));
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // Each row breaks one read and leaves the other three good. The message is the start of what
    // the panel shows: an error sent by the service is shown as it is, while an answer of the
    // wrong shape gives "Could not load: " followed by details that the test leaves open.
    void oneFailedReadFailsTheLoad_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("types refused")
            << QByteArray("/hotel/room-types") << QByteArray(R"({"error":"Database busy"})") << 503
            << "Database busy";
        QTest::newRow("rooms not a list")
            << QByteArray("/hotel/rooms") << QByteArray(R"({"rooms":[]})") << 200 << "Could not load: ";
        QTest::newRow("channels refused")
            << QByteArray("/hotel/channels") << QByteArray(R"({"error":"No"})") << 500 << "No";
        QTest::newRow("lock status alone")
            << QByteArray("/hotel/lock-integration") << QByteArray(R"({"error":"Lock service down"})") << 502
            << "Lock service down";
    }
    void oneFailedReadFailsTheLoad()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, message);
        SetupRig rig;
        // Set before open(), so the very first load meets the broken answer. open() still returns,
        // as the failure page counts as ready.
        rig.server.reply("GET", path.toStdString(), Reply::json(answer.toStdString(), status));
        rig.open();
        QCOMPARE(rig.showing(), QStringLiteral("hotelSetupFailed"));
        QCOMPARE(rig.texts("emptyStateTitle"), QStringList{QStringLiteral("Could not load")});
        QVERIFY2(rig.texts("emptyStateMessage").value(0).startsWith(message),
                 qPrintable(rig.texts("emptyStateMessage").value(0)));
        // Mends the same path before trying again. The lock status has to be an object and the
        // others a list, hence the choice by the end of the path.
        rig.server.reply("GET", path.toStdString(),
                         Reply::json(path.endsWith("integration") ? kConnected : "[]"));
        // The failure page's button has to start a whole new load; the content shows when the four
        // reads have gone through.
        rig.press(rig.child("hotelSetupFailed"), "emptyStateAction");
        QTRY_COMPARE(rig.showing(), QStringLiteral("hotelSetupContent"));
    }

    void bookingLinkStrip_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("link"); // "" when the strip is hidden
        QTest::newRow("slug") << QByteArray(R"({"tenantSlug":"labadi-lodge"})") << "?book=labadi-lodge";
        QTest::newRow("empty slug") << QByteArray(R"({"tenantSlug":""})") << "";
        QTest::newRow("no slug") << QByteArray(R"({"shopName":"Lodge"})") << "";
    }
    void bookingLinkStrip()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, link);
        SetupRig rig(settings.toStdString());
        rig.open();
        // The strip is found in every row; what the slug decides is whether it is visible. An
        // empty slug counts as none, since a link without a name would lead to no business.
        auto *strip = rig.child("bookingLinkStrip");
        QCOMPARE(strip->isVisible(), !link.isEmpty());
        if (link.isEmpty())
            return;
        QCOMPARE(rig.texts("bookingLink"), QStringList{link});
        rig.press(strip, "copyBookingLink");
        // Compared as a whole list, so one press has to copy exactly once.
        QCOMPARE(rig.clipboard.copied, QStringList{link});
        QCOMPARE(rig.snack(), QStringLiteral("Booking link copied — share it with guests."));
    }

    // The rates are written in the business's currency, as the front desk
    // writes its amounts: the rows and the room type dialog alike.
    void ratesInTheBusinessCurrency_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::newRow("cedis") << "GHS";
        QTest::newRow("naira") << "NGN";
        QTest::newRow("euros") << "EUR";
    }
    void ratesInTheBusinessCurrency()
    {
        QFETCH(QString, currency);
        // The currency takes the place of %1 in the settings text, before the rig loads them.
        SetupRig rig(
            QStringLiteral(R"({"tenantSlug":"labadi-lodge","currency":"%1"})").arg(currency).toStdString());
        rig.open();
        QStringList lines;
        for (hotel::SetupRow *row : rig.navigator.top()->findChildren<hotel::SetupRow *>(u"roomTypeRow"_qs))
            lines << row->line()->text();
        // The rate is written with two decimals whatever form it came in: 350 gives "350.00" and
        // the text "1500" gives "1500.00". The second type has no roomCount and so shows 0.
        QCOMPARE(lines, QStringList({currency + u" 350.00 / night • sleeps 2 • 4 room(s)"_qs,
                                     currency + u" 1500.00 / night • sleeps 3 • 0 room(s)"_qs}));
        test::shootScreen(rig.navigator.window(), u"hotel-setup-types-"_qs + currency);
        rig.press(rig.navigator.top(), "hotelSetupAdd");
        ui::DialogFrame *d = rig.dialog("roomTypeDialog");
        QVERIFY(d);
        QCOMPARE(d->findChild<QLabel *>(u"roomTypeRateLabel"_qs)->text(),
                 u"Rate / night (%1)"_qs.arg(currency));
        test::shootScreen(rig.navigator.window(), u"hotel-setup-type-dialog-"_qs + currency);
        // Closes the dialog without saving, as the row is about its label alone.
        d->reject();
    }

    // The rows' lines from records as the service sends them.
    void rowLines_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("line");
        QTest::newRow("type") << QByteArray("type")
                              << QByteArray(R"({"baseRate":350,"capacity":2,"roomCount":4})")
                              << "GHS 350.00 / night • sleeps 2 • 4 room(s)";
        // The text "1500.5" is filled up to "1500.50", and the missing count reads as 0.
        QTest::newRow("type rate as text, no rooms counted")
            << QByteArray("type") << QByteArray(R"({"baseRate":"1500.5","capacity":"3"})")
            << "GHS 1500.50 / night • sleeps 3 • 0 room(s)";
        // A rate that does not read is listed as 0.00. The dialog treats the same rate
        // differently: it leaves the field empty, see unreadRateIsNotSavedAsZero.
        QTest::newRow("type rate unreadable")
            << QByteArray("type") << QByteArray(R"({"baseRate":"abc","capacity":1,"roomCount":0})")
            << "GHS 0.00 / night • sleeps 1 • 0 room(s)";
        QTest::newRow("room with floor")
            << QByteArray("room") << QByteArray(R"({"roomType":{"name":"Deluxe"},"floor":"1st Floor"})")
            << "Deluxe • 1st Floor";
        // Neither part is there, so the line is empty, without a stray separator.
        QTest::newRow("room without type or floor")
            << QByteArray("room") << QByteArray(R"({"floor":null})") << "";
        // The time is cut to the minute and its T becomes a blank: "2025-03-01T10:15:42Z" shows as
        // "2025-03-01 10:15". The note goes on a second line.
        QTest::newRow("channel synced")
            << QByteArray("channel")
            << QByteArray(
                   R"({"icalUrl":"https:\/\/x","lastSyncAt":"2025-03-01T10:15:42Z","lastSyncNote":"2 new"})")
            << "Last sync: 2025-03-01 10:15\n2 new";
        // A time shorter than date and minute is shown whole instead of being cut. Without a note
        // the line break stays, which is why the expected text ends in one.
        QTest::newRow("channel synced, short time")
            << QByteArray("channel") << QByteArray(R"({"lastSyncAt":"2025-03-01"})")
            << "Last sync: 2025-03-01\n";
        QTest::newRow("channel never synced")
            << QByteArray("channel") << QByteArray(R"({"icalUrl":"https:\/\/x"})") << "Never synced";
        // The missing import link decides this line; a channel with a link but no sync time is
        // "Never synced" instead.
        QTest::newRow("channel export only") << QByteArray("channel") << QByteArray(R"({"icalUrl":null})")
                                             << "No import link set — export only";
    }
    void rowLines()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, record);
        QFETCH(QString, line);
        // The view gives the parser the length, so no closing zero is needed. The object is held
        // by value because the parsed document is a temporary and is gone after this statement.
        const json::bj::object o =
            json::parse(std::string_view(record.constData(), size_t(record.size()))).as_object();
        if (kind == "type")
            QCOMPARE(hotel::setup_text::roomTypeLine(hotel::RoomTypeRecord::fromJson(o), u"GHS"_qs), line);
        else if (kind == "room")
            QCOMPARE(hotel::setup_text::roomLine(hotel::RoomRecord::fromJson(o)), line);
        else
            QCOMPARE(hotel::setup_text::channelLine(hotel::ChannelRecord::fromJson(o)), line);
    }

    // What "Save" sends for what was typed; what it will not send, and why.
    void roomTypeDialogSends_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("sleeps");
        QTest::addColumn<QByteArray>("body");   // "" when nothing is sent
        QTest::addColumn<QString>("blockedBy"); // the field that says why, "" for none
        // Name and amenities lose their outer blanks. The amenities are the same in each row,
        // typed below as " WiFi, AC ", so the bodies all hold "WiFi, AC". Without a photo imageUrl
        // is sent as null, not left out.
        QTest::newRow("trimmed")
            << "  Garden Suite "
            << "700.5"
            << "3"
            << QByteArray(
                   R"({"name":"Garden Suite","baseRate":700.5,"capacity":3,"amenities":"WiFi, AC","imageUrl":null})")
            << "";
        QTest::newRow("empty sleeps is two")
            << "Single"
            << "90"
            << ""
            << QByteArray(
                   R"({"name":"Single","baseRate":90.0,"capacity":2,"amenities":"WiFi, AC","imageUrl":null})")
            << "";
        // Blocked like the rows below, but with no label named, so the test checks just that
        // nothing is sent and the dialog stays.
        QTest::newRow("blank name") << "   "
                                    << "90"
                                    << "2" << QByteArray() << "";
        QTest::newRow("rate not a number") << "Single"
                                           << "abc"
                                           << "2" << QByteArray() << "roomTypeRateError";
        // An empty rate is refused, unlike empty sleeps, which fall back to 2: a price has no
        // default.
        QTest::newRow("rate left empty") << "Single"
                                         << ""
                                         << "2" << QByteArray() << "roomTypeRateError";
        QTest::newRow("negative rate") << "Single"
                                       << "-5"
                                       << "2" << QByteArray() << "roomTypeRateError";
        QTest::newRow("negative sleeps") << "Single"
                                         << "90"
                                         << "-1" << QByteArray() << "roomTypeSleepsError";
        QTest::newRow("sleeps not whole") << "Single"
                                          << "90"
                                          << "2.5" << QByteArray() << "roomTypeSleepsError";
    }
    void roomTypeDialogSends()
    {
        QFETCH(QString, name);
        QFETCH(QString, rate);
        QFETCH(QString, sleeps);
        QFETCH(QByteArray, body);
        QFETCH(QString, blockedBy);
        SetupRig rig;
        rig.server.reply("POST", "/hotel/room-types", Reply::json(R"({"id":"rt-new"})", 201));
        rig.open();
        rig.press(rig.navigator.top(), "hotelSetupAdd");
        ui::DialogFrame *d = rig.dialog("roomTypeDialog");
        QVERIFY(d);
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("New room type"));
        // The dialog's own start value, which the test then overwrites or empties.
        QCOMPARE(SetupRig::field(d, "roomTypeSleeps"), QStringLiteral("2"));
        SetupRig::type(d, "roomTypeName", name);
        SetupRig::type(d, "roomTypeRate", rate);
        SetupRig::type(d, "roomTypeSleeps", sleeps);
        SetupRig::type(d, "roomTypeAmenities", QStringLiteral(" WiFi, AC "));
        // Counted before saving, as shownAgain needs a number from before the reload.
        const int loads = rig.server.countOf("GET", "/hotel/rooms");
        rig.press(d, "saveRoomType");
        if (body.isEmpty()) {
            // Gives a request sent by mistake time to reach the server; without the pause the
            // count could be 0 merely because it was read too early.
            QTest::qWait(50);
            QCOMPARE(rig.server.countOf("POST", "/hotel/room-types"), 0);
            QVERIFY(d->isVisible());
            if (!blockedBy.isEmpty())
                QVERIFY(d->findChild<QLabel *>(blockedBy)->isVisible());
            return;
        }
        QVERIFY(closes(d));
        QVERIFY(rig.shownAgain(loads));
        // Compared as text, so the order of the members and the form of the numbers count as well:
        // 90 has to go out as 90.0.
        QCOMPARE(QByteArray::fromStdString(rig.lastBody("POST", "/hotel/room-types")), body);
    }

    // An existing type opens as the service has it; the photo removed goes as null.
    void editingAType()
    {
        SetupRig rig;
        rig.server.reply("PUT", "/hotel/room-types/rt-dlx", Reply::json("{}"));
        // Set before open() so that the single type listed is the one with a photo, and the first
        // row's edit button belongs to it.
        rig.server.reply(
            "GET", "/hotel/room-types",
            Reply::json(
                R"([{"id":"rt-dlx","name":"Deluxe","baseRate":"1500","capacity":"3","imageUrl":"http:\/\/127.0.0.1:1/p.png"}])"));
        rig.open();
        rig.press(rig.child("roomTypeRow"), "editRoomType");
        ui::DialogFrame *d = rig.dialog("roomTypeDialog");
        QCOMPARE(d->titleLabel()->text(), QStringLiteral("Edit room type"));
        // The text "1500" opens as "1500.00" and is sent below as the number 1500.0: both the
        // display and the saved value come from the rate as read.
        QCOMPARE(SetupRig::field(d, "roomTypeRate"), QStringLiteral("1500.00"));
        QCOMPARE(SetupRig::field(d, "roomTypeSleeps"), QStringLiteral("3"));
        QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("pickPhoto"))->text(),
                 QStringLiteral("Change photo"));
        // Removing changes just the dialog at first; the service learns of it with the save, as
        // "imageUrl":null. The button's caption shows which state the dialog is in.
        rig.press(d, "removePhoto");
        QCOMPARE(d->findChild<QPushButton *>(QStringLiteral("pickPhoto"))->text(),
                 QStringLiteral("Add photo"));
        rig.press(d, "saveRoomType");
        QVERIFY(closes(d));
        QCOMPARE(rig.lastBody("PUT", "/hotel/room-types/rt-dlx"),
                 std::string(
                     R"({"name":"Deluxe","baseRate":1500.0,"capacity":3,"amenities":"","imageUrl":null})"));
    }

    // A rate the service sent that does not read opens empty, says so on
    // its field and is not saved back as 0.
    void unreadRateIsNotSavedAsZero_data()
    {
        // The member carries its own comma, so it can be put between two others below, and the
        // empty row still leaves valid JSON.
        QTest::addColumn<QByteArray>("rate"); // the member as sent, "" for none
        QTest::newRow("text") << QByteArray(R"("baseRate":"abc",)");
        QTest::newRow("null") << QByteArray(R"("baseRate":null,)");
        QTest::newRow("missing") << QByteArray();
    }
    void unreadRateIsNotSavedAsZero()
    {
        QFETCH(QByteArray, rate);
        SetupRig rig;
        rig.server.reply("PUT", "/hotel/room-types/rt-x", Reply::json("{}"));
        rig.server.reply(
            "GET", "/hotel/room-types",
            Reply::json(R"([{"id":"rt-x","name":"Annex",)" + rate.toStdString() + R"("capacity":2}])"));
        rig.open();
        rig.press(rig.child("roomTypeRow"), "editRoomType");
        ui::DialogFrame *d = rig.dialog("roomTypeDialog");
        QVERIFY(d);
        // Empty with the error already shown, before anything is pressed. A 0 here would look like
        // a real price and could be saved back unnoticed.
        QCOMPARE(SetupRig::field(d, "roomTypeRate"), QString());
        QVERIFY(d->findChild<QLabel *>(QStringLiteral("roomTypeRateError"))->isVisible());
        rig.press(d, "saveRoomType");
        QTest::qWait(50);
        QVERIFY(d->isVisible());
        QCOMPARE(rig.server.countOf("PUT", "/hotel/room-types/rt-x"), 0);
        // The same dialog accepts a typed rate afterwards, so the unread value does not block it
        // for good.
        SetupRig::type(d, "roomTypeRate", QStringLiteral("420"));
        rig.press(d, "saveRoomType");
        QVERIFY(closes(d));
        QCOMPARE(
            rig.lastBody("PUT", "/hotel/room-types/rt-x"),
            std::string(R"({"name":"Annex","baseRate":420.0,"capacity":2,"amenities":"","imageUrl":null})"));
    }

    // The photo: chosen, sent, its address saved with the type; a file that
    // is no picture says so on the dialog and sends nothing.
    void photoUpload()
    {
        QTemporaryDir dir;
        SetupRig rig;
        platform::ScriptedFileChooser chooser;
        // Puts the scripted chooser in place of the real one for the length of this test, so
        // "pickPhoto" opens no window and gets the path set with answerOpen.
        platform::CurrentFileChooser useChooser(chooser);
        rig.server.reply("POST", "/product-images/upload",
                         Reply::json("{\"url\":\"http://127.0.0.1:1/product-images/img-1.png\"}", 201));
        rig.server.reply("POST", "/hotel/room-types", Reply::json("{}", 201));
        rig.open();
        rig.press(rig.navigator.top(), "hotelSetupAdd");
        ui::DialogFrame *d = rig.dialog("roomTypeDialog");
        // The name ends in .png although the content is text: a check by the file's name would let
        // it through, so this shows that the content is looked at.
        const QString text = dir.filePath(QStringLiteral("notes.png"));
        QFile notes(text);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.write("not a picture");
        // Closed before the dialog reads it, so that the text is really in the file.
        notes.close();
        chooser.answerOpen(text);
        rig.press(d, "pickPhoto");
        QTRY_VERIFY(d->failureLine()->isVisible());
        QCOMPARE(rig.server.countOf("POST", "/product-images/upload"), 0);
        chooser.answerOpen(pngFile(dir));
        rig.press(d, "pickPhoto");
        // The new caption shows that the upload has been answered. Saving sooner could send the
        // type without the photo's address.
        QTRY_COMPARE(d->findChild<QPushButton *>(QStringLiteral("pickPhoto"))->text(),
                     QStringLiteral("Change photo"));
        // The picture travels inside JSON as a data URL; just its start is compared, as the
        // encoded bytes depend on the PNG writer.
        QVERIFY(QByteArray::fromStdString(rig.lastBody("POST", "/product-images/upload"))
                    .startsWith("{\"dataUrl\":\"data:image/png;base64,"));
        SetupRig::type(d, "roomTypeName", QStringLiteral("Suite"));
        SetupRig::type(d, "roomTypeRate", QStringLiteral("900"));
        rig.press(d, "saveRoomType");
        QVERIFY(closes(d));
        QVERIFY(QByteArray::fromStdString(rig.lastBody("POST", "/hotel/room-types"))
                    .contains("\"imageUrl\":\"http://127.0.0.1:1/product-images/img-1.png\""));
    }

    // A refused save keeps the dialog, its message and what was typed; the
    // panel is not reloaded.
    void refusedSaveKeepsWhatWasTyped_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("duplicate") << 409 << QByteArray(R"({"error":"Room 7 already exists."})")
                                   << "Room 7 already exists.";
        // The answer holds no error text, so the application's own sentence for status 403 is
        // expected, where the row above shows the service's words.
        QTest::newRow("not an administrator")
            << 403 << QByteArray("{}") << "You do not have permission to do that.";
    }
    void refusedSaveKeepsWhatWasTyped()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        SetupRig rig;
        rig.server.reply("POST", "/hotel/rooms", Reply::json(answer.toStdString(), status));
        rig.open();
        rig.choose("rooms");
        const int loads = rig.server.countOf("GET", "/hotel/rooms");
        rig.press(rig.navigator.top(), "hotelSetupAdd");
        ui::DialogFrame *d = rig.dialog("roomDialog");
        // A new room starts with the first listed type, so one can be saved without touching the
        // drop-down.
        QCOMPARE(d->findChild<QComboBox *>(QStringLiteral("roomType"))->currentData().toString(),
                 QStringLiteral("rt-std"));
        SetupRig::type(d, "roomNumber", QStringLiteral("  7 "));
        SetupRig::type(d, "roomFloor", QStringLiteral("   "));
        rig.press(d, "saveRoom");
        QTRY_VERIFY(d->failureLine()->isVisible());
        QVERIFY(d->isVisible());
        QCOMPARE(d->failureLine()->text(), message);
        // The field keeps its blanks while the request below has the trimmed "7", and the floor of
        // blanks goes out as null: trimming happens on the way out and does not alter what was
        // typed.
        QCOMPARE(SetupRig::field(d, "roomNumber"), QStringLiteral("  7 "));
        QCOMPARE(rig.lastBody("POST", "/hotel/rooms"),
                 std::string(R"({"number":"7","roomTypeId":"rt-std","floor":null})"));
        // The same count as before the dialog was opened: a refused save changes nothing at the
        // service, so there is nothing to load again.
        QCOMPARE(rig.server.countOf("GET", "/hotel/rooms"), loads);
    }

    // A room or channel whose type is no longer listed opens with no type
    // chosen and asks for one, rather than saving the first type unnoticed.
    void typeNoLongerListedIsAskedFor_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("edit");
        QTest::addColumn<QByteArray>("dialog");
        QTest::addColumn<QByteArray>("choice");
        QTest::addColumn<QByteArray>("save");
        QTest::addColumn<QByteArray>("path");
        // Names the section, edit button, dialog, drop-down, save button and request path, so that
        // one test body serves both dialogs.
        QTest::newRow("room") << QByteArray("rooms") << QByteArray("editRoom") << QByteArray("roomDialog")
                              << QByteArray("roomType") << QByteArray("saveRoom")
                              << QByteArray("/hotel/rooms/r9");
        QTest::newRow("channel") << QByteArray("channels") << QByteArray("editChannel")
                                 << QByteArray("channelDialog") << QByteArray("channelRoomType")
                                 << QByteArray("saveChannel") << QByteArray("/hotel/channels/c9");
    }
    void typeNoLongerListedIsAskedFor()
    {
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, edit);
        QFETCH(QByteArray, dialog);
        QFETCH(QByteArray, choice);
        QFETCH(QByteArray, save);
        QFETCH(QByteArray, path);
        SetupRig rig;
        // The room and the channel both point to "rt-gone", which is not among the types of the
        // rig. With a single room and a single channel, the first edit button found is the right
        // one.
        rig.server.reply(
            "GET", "/hotel/rooms",
            Reply::json(R"([{"id":"r9","number":"9","roomTypeId":"rt-gone","roomType":{"name":"Old"}}])"));
        rig.server.reply(
            "GET", "/hotel/channels",
            Reply::json(R"([{"id":"c9","name":"Harbour","roomTypeId":"rt-gone","icalUrl":null}])"));
        rig.server.reply("PUT", path.toStdString(), Reply::json("{}"));
        rig.open();
        rig.choose(section.constData());
        rig.press(rig.navigator.top(), edit.constData());
        ui::DialogFrame *d = rig.dialog(dialog.constData());
        QVERIFY(d);
        auto *box = d->findChild<QComboBox *>(QLatin1String(choice));
        // No choice at all, rather than the first entry, which would look as if it were the room's
        // own type.
        QCOMPARE(box->currentIndex(), -1);
        rig.press(d, save.constData());
        QTest::qWait(50);
        QVERIFY(d->isVisible());
        // The label's name is the drop-down's with "Error" added: "roomType" gives "roomTypeError"
        // and "channelRoomType" gives "channelRoomTypeError".
        QVERIFY(d->findChild<QLabel *>(QLatin1String(choice + "Error"))->isVisible());
        QCOMPARE(rig.server.countOf("PUT", path.toStdString()), 0);
        // Index 1 is the second listed type, "rt-dlx", which the request has to carry.
        box->setCurrentIndex(1);
        rig.press(d, save.constData());
        QVERIFY(closes(d));
        QVERIFY(QByteArray::fromStdString(rig.lastBody("PUT", path.constData()))
                    .contains(R"("roomTypeId":"rt-dlx")"));
    }

    // Rooms and channels belong to a type: without types, no dialog opens.
    void noRoomTypesSaysSo()
    {
        SetupRig rig;
        rig.server.reply("GET", "/hotel/room-types", Reply::json("[]"));
        rig.open();
        QCOMPARE(rig.texts("emptyStateTitle").value(0), QStringLiteral("No room types yet"));
        rig.choose("rooms");
        rig.press(rig.navigator.top(), "hotelSetupAdd");
        QCOMPARE(rig.snack(), QStringLiteral("Add a room type first — rooms belong to a type."));
        rig.choose("channels");
        rig.press(rig.navigator.top(), "hotelSetupAdd");
        QCOMPARE(rig.snack(), QStringLiteral("Add a room type first — a channel syncs one room type."));
        QVERIFY(!rig.dialog("roomDialog") && !rig.dialog("channelDialog"));
        // The heading of the export links stays on the channels page even when there is no type to
        // list beneath it.
        QCOMPARE(rig.texts("exportLinksHeading").size(), 1);
    }

    // A room goes at once; a type only after "Remove"; both softly.
    void removals()
    {
        SetupRig rig;
        rig.server.reply("PUT", "/hotel/rooms/r101", Reply::json("{}"));
        rig.server.reply("PUT", "/hotel/room-types/rt-std", Reply::json("{}"));
        HotelManager *m = rig.open();
        rig.choose("rooms");
        rig.press(rig.child("roomRow"), "removeRoom");
        // Removing sends a change of "active" to false and not a DELETE, so the record stays with
        // the service.
        QTRY_COMPARE(rig.lastBody("PUT", "/hotel/rooms/r101"), std::string(R"({"active":false})"));
        QTRY_VERIFY(rig.ready());
        rig.choose("types");
        rig.press(rig.child("roomTypeRow"), "removeRoomType");
        // The question is opened by the press but may come a little later, so it is waited for
        // before it is answered.
        QTRY_VERIFY(openConfirm(m));
        QCOMPARE(openConfirm(m)->findChild<QLabel *>(QStringLiteral("confirmTitle"))->text(),
                 QStringLiteral("Remove \"Standard\"?"));
        // Answered with no first: the type has to stay, and the pause below leaves time for a
        // request that should not come.
        QVERIFY(answerConfirm(m, false));
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("PUT", "/hotel/room-types/rt-std"), 0);
        // The row is looked up and pressed afresh, which also shows that a declined question does
        // not block the next one.
        rig.press(rig.child("roomTypeRow"), "removeRoomType");
        QTRY_VERIFY(openConfirm(m));
        QVERIFY(answerConfirm(m, true));
        QTRY_COMPARE(rig.lastBody("PUT", "/hotel/room-types/rt-std"), std::string(R"({"active":false})"));
    }

    // A room's delete pressed again while its removal is on its way sends nothing more.
    void roomRemovedOnce()
    {
        SetupRig rig;
        // The delay of 300 ms keeps the first removal under way while the second press comes. With
        // an immediate answer the row might be gone before the second press could do harm.
        rig.server.reply("PUT", "/hotel/rooms/r101", Reply::json("{}").delayed(300));
        rig.open();
        rig.choose("rooms");
        QWidget *row = rig.child("roomRow");
        rig.press(row, "removeRoom");
        rig.press(row, "removeRoom");
        QTRY_COMPARE(rig.server.countOf("PUT", "/hotel/rooms/r101"), 1);
        QTRY_VERIFY(rig.ready());
        // A second request could come after the first was counted, so the count is read again
        // after a pause.
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("PUT", "/hotel/rooms/r101"), 1);
    }

    // One press is one sync; its counts said; the export link copied.
    void syncAndExportLinks()
    {
        SetupRig rig;
        // Held back so that the button can be looked at while the sync is still running;
        // answerHung below ends it.
        rig.server.reply("POST", "/hotel/channels/c1/sync", Reply::hang());
        rig.server.reply("GET", "/hotel/room-types/rt-std/ical-url",
                         Reply::json("{\"url\":\"http://127.0.0.1:1/hotel/ical/rt-std.ics\"}"));
        rig.open();
        rig.choose("channels");
        QCOMPARE(rig.texts("rowLine").value(0), QStringLiteral("Never synced"));
        auto *sync = rig.child<QPushButton>("syncChannel");
        sync->click();
        QTRY_COMPARE(rig.server.countOf("POST", "/hotel/channels/c1/sync"), 1);
        QVERIFY(!sync->isEnabled());
        // Read before the answer is given, as the answer is what starts the reload.
        const int loads = rig.server.countOf("GET", "/hotel/rooms");
        rig.server.answerHung(Reply::json(R"({"imported":3,"updated":0,"cancelled":1})"));
        // The three counts of the answer in the words of the panel: "cancelled":1 is told as
        // "released 1".
        QTRY_COMPARE(rig.snack(), QStringLiteral("Harbour: imported 3, updated 0, released 1."));
        QVERIFY(rig.shownAgain(loads));
        QCOMPARE(rig.server.countOf("POST", "/hotel/channels/c1/sync"), 1);
        // The link is not part of the loaded types: the press asks the service for it and copies
        // the answer, so the clipboard is waited for. The first button belongs to the first type,
        // Standard.
        rig.child<QPushButton>("copyExportLink")->click();
        QTRY_COMPARE(rig.clipboard.copied,
                     QStringList{QStringLiteral("http://127.0.0.1:1/hotel/ical/rt-std.ics")});
        QCOMPARE(rig.snack(), QStringLiteral("Export calendar link for \"Standard\" copied."));
    }

    void lockCard_data()
    {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("account"); // "" when not shown
        QTest::addColumn<QString>("error");   // "" when not shown
        // kConnected names no region and the card shows EU; a region that is sent is shown in
        // capitals, as "global" in the next row.
        QTest::newRow("connected, no region") << QByteArray(kConnected.c_str()) << "TTHotel locks connected"
                                              << "Account: frontdesk  •  Region: EU"
                                              << "";
        QTest::newRow("connected with an error")
            << QByteArray(
                   R"({"connected":true,"username":"fd","region":"global","lastError":"Token expired"})")
            << "TTHotel locks connected"
            << "Account: fd  •  Region: GLOBAL"
            << "Last error: Token expired";
        // The text "true" does not count as connected, just a real JSON true does. An empty error
        // is treated like none and shows no line.
        QTest::newRow("not connected, empty error")
            << QByteArray(R"({"connected":"true","lastError":""})") << "TTHotel locks not connected"
            << ""
            << "";
        // The last error is shown whether or not the account is connected.
        QTest::newRow("not connected with an error")
            << QByteArray(R"({"connected":false,"lastError":"Sign-in refused"})")
            << "TTHotel locks not connected"
            << ""
            << "Last error: Sign-in refused";
    }
    void lockCard()
    {
        QFETCH(QByteArray, status);
        QFETCH(QString, title);
        QFETCH(QString, account);
        QFETCH(QString, error);
        SetupRig rig;
        rig.server.reply("GET", "/hotel/lock-integration", Reply::json(status.toStdString()));
        rig.open();
        rig.choose("locks");
        QCOMPARE(rig.texts("lockStatusTitle"), QStringList{title});
        QCOMPARE(rig.texts("lockAccount"), account.isEmpty() ? QStringList{} : QStringList{account});
        QCOMPARE(rig.texts("lockLastError"), error.isEmpty() ? QStringList{} : QStringList{error});
        // The card shows an account just when connected, so the expected account also tells which
        // buttons should exist: "connectLocks" or "testLocks", not both.
        const bool connected = !account.isEmpty();
        QCOMPARE(rig.maybeChild<QPushButton>("connectLocks") != nullptr, !connected);
        QCOMPARE(rig.maybeChild<QPushButton>("testLocks") != nullptr, connected);
        QTest::qWait(30);
        // Without a connection there are no locks to ask for, so no request for them is expected.
        QCOMPARE(rig.server.countOf("GET", "/hotel/locks"), connected ? 1 : 0);
    }

    // The choices per room (a lock no longer listed kept), "No lock" sending
    // nulls, and a lock already on another door asked about first.
    void roomLocks()
    {
        SetupRig rig;
        rig.server.reply("PUT", "/hotel/rooms/r101/lock", Reply::json("{}"));
        rig.server.reply("PUT", "/hotel/rooms/r103/lock", Reply::json("{}"));
        HotelManager *m = rig.open();
        rig.choose("locks");
        QTRY_COMPARE(m->locks().size(), 2);
        // One drop-down per room in the rooms' order: 0 is room 101, 1 is room 102 and 2 is room
        // 103.
        QList<QComboBox *> boxes = rig.navigator.top()->findChildren<QComboBox *>(QStringLiteral("roomLock"));
        QCOMPARE(boxes.size(), 3);
        const auto labels = [](QComboBox *b) {
            QStringList out;
            for (int i = 0; i < b->count(); ++i)
                out << b->itemText(i);
            return out;
        };
        // The lock of room 102 is no longer listed, so it is added at the end under its id.
        // Without that entry the drop-down would show another choice than the one the room really
        // has.
        QCOMPARE(labels(boxes[1]), (QStringList{"No lock", "Door 101", "Spare", "Lock L-old"}));
        QCOMPARE(boxes[1]->currentText(), QStringLiteral("Lock L-old"));
        QCOMPARE(boxes[0]->currentText(), QStringLiteral("Door 101"));
        QCOMPARE(boxes[2]->currentText(), QStringLiteral("No lock"));

        // Door 101's lock for room 103: asked first, naming room 101.
        Q_EMIT boxes[2]->activated(1);
        // The signal emitted above is the one Qt sends for a pick by a person; setCurrentIndex
        // would not send it. Index 1 is "Door 101", which room 101 holds already, so the panel has
        // to ask before moving it.
        QTRY_VERIFY(openConfirm(m));
        QVERIFY(openConfirm(m)
                    ->findChild<QLabel *>(QStringLiteral("confirmTitle"))
                    ->text()
                    .contains(QStringLiteral("room 101")));
        QVERIFY(answerConfirm(m, false));
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("PUT", "/hotel/rooms/r103/lock"), 0);
        // Found anew after each step, as the panel may have rebuilt its rows and the old pointers
        // could then be dangling.
        boxes = rig.navigator.top()->findChildren<QComboBox *>(QStringLiteral("roomLock"));
        // Index 2 is "Spare", which no room has, so it is sent without a question.
        Q_EMIT boxes[2]->activated(2);
        QTRY_COMPARE(rig.lastBody("PUT", "/hotel/rooms/r103/lock"),
                     std::string(R"({"lockId":7,"lockName":"Spare"})"));
        QTRY_VERIFY(rig.ready());
        boxes = rig.navigator.top()->findChildren<QComboBox *>(QStringLiteral("roomLock"));
        // Index 0 is "No lock": both members go out as null rather than being left out, which
        // tells the service to clear them.
        Q_EMIT boxes[0]->activated(0);
        QTRY_COMPARE(rig.lastBody("PUT", "/hotel/rooms/r101/lock"),
                     std::string(R"({"lockId":null,"lockName":null})"));
    }

    // Turning the wheel over a door's drop-down or stepping through it with
    // the keys moves no lock; the list opened by the keys still picks one.
    void lockMovesOnlyWhenPicked_data()
    {
        QTest::addColumn<int>("wheel"); // the wheel's turn, 0 for a key
        QTest::addColumn<int>("key");
        // One notch of the wheel is 120. Room 101 stands on index 1 of three, so there is an entry
        // to move to in both directions and neither row passes merely by being at an end.
        QTest::newRow("wheel down") << -120 << 0;
        QTest::newRow("wheel up") << 120 << 0;
        QTest::newRow("arrow down") << 0 << int(Qt::Key_Down);
        // In a plain drop-down the letter S would jump to "Spare"; here it must not change the
        // lock.
        QTest::newRow("letter") << 0 << int(Qt::Key_S);
    }
    void lockMovesOnlyWhenPicked()
    {
        QFETCH(int, wheel);
        QFETCH(int, key);
        SetupRig rig;
        rig.server.reply("PUT", "/hotel/rooms/r101/lock", Reply::json("{}"));
        HotelManager *m = rig.open();
        rig.choose("locks");
        QTRY_COMPARE(m->locks().size(), 2);
        QComboBox *box = rig.navigator.top()->findChildren<QComboBox *>(QStringLiteral("roomLock")).value(0);
        QCOMPARE(box->currentText(), QStringLiteral("Door 101"));
        if (wheel) {
            const QPointF at = QRectF(box->rect()).center();
            // Sent straight to the drop-down, with the turn given as an angle and no pixel
            // distance, as from an ordinary wheel mouse.
            QWheelEvent turn(at, box->mapToGlobal(at), QPoint(), QPoint(0, wheel), Qt::NoButton,
                             Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &turn);
        } else {
            // The keys are sent with the focus on the drop-down, as they would be for a person who
            // has tabbed to it.
            box->setFocus();
            QTest::keyClick(box, Qt::Key(key));
        }
        QTest::qWait(100);
        // Both are checked: no request was sent, and the drop-down does not show a choice that the
        // service knows nothing about.
        QCOMPARE(rig.server.countOf("PUT", "/hotel/rooms/r101/lock"), 0);
        QCOMPARE(box->currentText(), QStringLiteral("Door 101"));
        if (wheel)
            return;
        // For the key rows the key has opened the list instead of changing the choice. Picking row
        // 2 with Return is then a real choice and has to send "Spare".
        QTRY_VERIFY(box->view()->isVisible());
        box->view()->setCurrentIndex(box->model()->index(2, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
        QTRY_COMPARE(rig.lastBody("PUT", "/hotel/rooms/r101/lock"),
                     std::string(R"({"lockId":7,"lockName":"Spare"})"));
        QTRY_VERIFY(rig.ready());
    }

    // "Test connection" is one request at a time; its count said; locks fetched again.
    void testConnection()
    {
        SetupRig rig;
        // Held back to keep the test running while the button is checked; the message and the
        // second fetch of the locks follow when it is answered.
        rig.server.reply("POST", "/hotel/lock-integration/test", Reply::hang());
        HotelManager *m = rig.open();
        rig.choose("locks");
        QTRY_COMPARE(m->locks().size(), 2);
        auto *test = rig.child<QPushButton>("testLocks");
        test->click();
        QTRY_COMPARE(rig.server.countOf("POST", "/hotel/lock-integration/test"), 1);
        QVERIFY(!test->isEnabled());
        rig.server.answerHung(Reply::json(R"({"ok":true,"lockCount":2})"));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Connected — 2 lock(s) found on the account."));
        // One fetch came with the first load and the second follows the successful test, as the
        // account may have gained or lost locks.
        QTRY_COMPARE(rig.server.countOf("GET", "/hotel/locks"), 2);
    }

    // "Reconnect" may sign in to another account: its locks replace the old ones.
    void reconnectFetchesTheLocksAgain()
    {
        SetupRig rig;
        rig.server.reply("POST", "/hotel/lock-integration", Reply::json("{}"));
        HotelManager *m = rig.open();
        rig.choose("locks");
        QTRY_COMPARE(m->locks().size(), 2);
        // Changed after the first list has arrived, so a fall from two locks to one can come from
        // a new fetch alone.
        rig.server.reply("GET", "/hotel/locks", Reply::json(R"([{"lockId":"N1","lockName":"Annex door"}])"));
        rig.child<QPushButton>("reconnectLocks")->click();
        ui::DialogFrame *d = rig.dialog("lockConnectDialog");
        QVERIFY(d);
        SetupRig::type(d, "lockClientId", QStringLiteral("app-2"));
        SetupRig::type(d, "lockClientSecret", QStringLiteral("sec"));
        SetupRig::type(d, "lockUsername", QStringLiteral("annex"));
        SetupRig::type(d, "lockPassword", QStringLiteral("pw"));
        rig.press(d, "connectLockAccount");
        QVERIFY(closes(d));
        QTRY_COMPARE(rig.server.countOf("GET", "/hotel/locks"), 2);
        QTRY_COMPARE(m->locks().size(), 1);
        QCOMPARE(m->locks().at(0).name, QStringLiteral("Annex door"));
    }

    void connectChecks_data()
    {
        QTest::addColumn<QString>("clientId");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sent");
        QTest::newRow("all four") << "app-1"
                                  << "sec"
                                  << "frontdesk"
                                  << "pw" << true;
        // A blank can be part of a password, so it is not trimmed and counts as filled in. Client
        // id and username of blanks alone are refused in the rows below.
        QTest::newRow("password of one blank") << "app-1"
                                               << "sec"
                                               << "frontdesk"
                                               << " " << true;
        QTest::newRow("client id blanks") << "   "
                                          << "sec"
                                          << "frontdesk"
                                          << "pw" << false;
        QTest::newRow("secret empty") << "app-1"
                                      << ""
                                      << "frontdesk"
                                      << "pw" << false;
        QTest::newRow("username blanks") << "app-1"
                                         << "sec"
                                         << "  "
                                         << "pw" << false;
        QTest::newRow("password empty") << "app-1"
                                        << "sec"
                                        << "frontdesk"
                                        << "" << false;
    }
    void connectChecks()
    {
        QFETCH(QString, clientId);
        QFETCH(QString, secret);
        QFETCH(QString, username);
        QFETCH(QString, password);
        QFETCH(bool, sent);
        SetupRig rig;
        // Without a connection the card offers "connectLocks"; the rig's usual answer would show
        // "reconnectLocks" instead.
        rig.server.reply("GET", "/hotel/lock-integration", Reply::json(R"({"connected":false})"));
        rig.server.reply("POST", "/hotel/lock-integration", Reply::json("{}"));
        rig.open();
        rig.choose("locks");
        rig.child<QPushButton>("connectLocks")->click();
        ui::DialogFrame *d = rig.dialog("lockConnectDialog");
        SetupRig::type(d, "lockClientId", clientId);
        SetupRig::type(d, "lockClientSecret", secret);
        SetupRig::type(d, "lockUsername", username);
        SetupRig::type(d, "lockPassword", password);
        rig.press(d, "connectLockAccount");
        if (!sent) {
            // Read without waiting: the check is made in the dialog itself, before a request is
            // built.
            QCOMPARE(d->failureLine()->text(), QStringLiteral("Fill in all four fields."));
            QTest::qWait(30);
            QCOMPARE(rig.server.countOf("POST", "/hotel/lock-integration"), 0);
            return;
        }
        QVERIFY(closes(d));
        const json::bj::object body =
            rig.server.requestsTo("POST", "/hotel/lock-integration").at(0).json().as_object();
        // The password has to arrive exactly as typed; in the second row that is a single blank.
        QCOMPARE(body.at("password"), json::bj::value(json::toJsonString(password)));
        // Nobody touches the region here, so this is the dialog's starting choice, sent in small
        // letters.
        QCOMPARE(body.at("region"), json::bj::value("eu"));
    }

    // Refused: the dialog keeps every field. Connected: the secret is in no
    // debug line and no saved answer, and "Reconnect" opens empty.
    void connectKeepsNoSecret()
    {
        SetupRig rig;
        // A real cache on the rig's database, so that answers are saved during this test and can
        // be searched afterwards.
        db::ResponseCache cache(rig.database);
        rig.client.setCache(&cache);
        rig.server.reply("POST", "/hotel/lock-integration",
                         Reply::json(R"({"error":"TTLock refused the sign-in."})", 400));
        debugLines.clear();
        // In place before the panel opens, to catch the lines of the whole exchange; the earlier
        // handler is kept to be put back.
        const QtMessageHandler before = qInstallMessageHandler(keepDebugLine);
        rig.open();
        rig.choose("locks");
        rig.child<QPushButton>("reconnectLocks")->click();
        ui::DialogFrame *d = rig.dialog("lockConnectDialog");
        SetupRig::type(d, "lockClientId", QStringLiteral("app-1"));
        SetupRig::type(d, "lockClientSecret", kSecret);
        SetupRig::type(d, "lockUsername", QStringLiteral("frontdesk"));
        SetupRig::type(d, "lockPassword", kPassword);
        d->findChild<QComboBox *>(QStringLiteral("lockRegion"))->setCurrentIndex(1);
        rig.press(d, "connectLockAccount");
        QTRY_COMPARE(d->failureLine()->text(), QStringLiteral("TTLock refused the sign-in."));
        QVERIFY(d->isVisible());
        QCOMPARE(SetupRig::field(d, "lockClientSecret"), kSecret);
        QCOMPARE(SetupRig::field(d, "lockPassword"), kPassword);
        // The whole body is compared: the two secrets go out unchanged, and index 1 of the region
        // list is "global".
        QCOMPARE(rig.lastBody("POST", "/hotel/lock-integration"),
                 R"({"clientId":"app-1","clientSecret":")" + kSecret.toStdString() +
                     R"(","username":"frontdesk","password":")" + kPassword.toStdString() +
                     R"(","region":"global"})");

        // The same dialog is sent a second time without typing anything, which works because the
        // refusal left its fields filled.
        rig.server.reply("POST", "/hotel/lock-integration", Reply::json("{}"));
        const int loads = rig.server.countOf("GET", "/hotel/rooms");
        rig.press(d, "connectLockAccount");
        QVERIFY(closes(d));
        QVERIFY(rig.shownAgain(loads));
        // Requests have to end before the handler is put back, otherwise their last debug lines
        // would not be kept and searched.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        qInstallMessageHandler(before);
        for (const QString &line : std::as_const(debugLines))
            QVERIFY2(!line.contains(kSecret) && !line.contains(kPassword), qPrintable(line));
        // Reads the saved bodies straight from the table, so the check covers what is stored and
        // not just what the cache would hand out.
        const QStringList saved = wait(rig.database.withConnection<QStringList>([](QSqlDatabase &db) {
            QStringList out;
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT body FROM cached_responses"));
            while (q.next())
                out << q.value(0).toString();
            return out;
        }));
        // With nothing saved the loop below would pass without having looked at a single body.
        QVERIFY(!saved.isEmpty());
        for (const QString &body : saved)
            QVERIFY(!body.contains(kSecret) && !body.contains(kPassword));

        rig.child<QPushButton>("reconnectLocks")->click();
        ui::DialogFrame *again = rig.dialog("lockConnectDialog");
        // The client id and the username have to be empty too, though they are no secrets: the
        // dialog takes over nothing from the last time.
        for (const char *name : {"lockClientId", "lockClientSecret", "lockUsername", "lockPassword"})
            QVERIFY2(SetupRig::field(again, name).isEmpty(), name);
        rig.press(again, "cancelLockConnect");
        QVERIFY(closes(again));
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // The cache is declared after the rig and is destroyed first, so the client has to let go
        // of it here or it would keep a pointer to a dead object.
        rig.client.setCache(nullptr);
    }

    // Cancelled: nothing sent. Failed: the locks are emptied, the card stays.
    void disconnect()
    {
        // The slot's name hides QObject::disconnect inside this class; a call to that one from a
        // test here would need its class name in front.
        SetupRig rig;
        rig.server.reply("DELETE", "/hotel/lock-integration",
                         Reply::json(R"({"error":"Lock service down"})", 502));
        HotelManager *m = rig.open();
        rig.choose("locks");
        QTRY_COMPARE(m->locks().size(), 2);
        rig.child<QPushButton>("disconnectLocks")->click();
        QTRY_VERIFY(openConfirm(m));
        QVERIFY(answerConfirm(m, false));
        QTest::qWait(50);
        QCOMPARE(rig.server.countOf("DELETE", "/hotel/lock-integration"), 0);
        rig.child<QPushButton>("disconnectLocks")->click();
        QTRY_VERIFY(openConfirm(m));
        QVERIFY(answerConfirm(m, true));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Lock service down"));
        // The locks are dropped although the service refused, while the card still says connected,
        // because the status read keeps answering so.
        QTRY_VERIFY(m->locks().isEmpty());
        QCOMPARE(rig.texts("lockStatusTitle"), QStringList{QStringLiteral("TTHotel locks connected")});
        // The first nine characters are exactly "0 lock(s)"; the rest of the line is left open.
        QCOMPARE(rig.texts("lockCountLine").value(0).left(9), QStringLiteral("0 lock(s)"));
    }

    // Pictures of each section and the dialogs, for a person to look at.
    void screenshots()
    {
        if (!test::shootingScreens())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        SetupRig rig;
        // One channel for each kind of line: synced with a note, linked but never synced, and
        // export only.
        rig.server.reply(
            "GET", "/hotel/channels",
            Reply::json(
                R"([{"id":"c1","name":"Booking.com","roomTypeId":"rt-std","roomType":{"name":"Standard"},
 "icalUrl":"https:\/\/ota.test/h.ics","lastSyncAt":"2026-12-15T09:41:00Z","lastSyncNote":"2 bookings in the feed, 2 new."},
 {"id":"c2","name":"Airbnb","roomTypeId":"rt-dlx","roomType":{"name":"Deluxe"},"icalUrl":"https:\/\/a.test/b.ics"},
 {"id":"c3","name":"Expedia","roomTypeId":"rt-dlx","roomType":{"name":"Deluxe"},"icalUrl":null}])"));
        rig.navigator.resize(1366, 768);
        rig.navigator.show();
        HotelManager *m = rig.open();
        QTRY_COMPARE(m->locks().size(), 2);
        for (const char *section : {"types", "rooms", "channels", "website", "locks"}) {
            rig.choose(section);
            test::shootScreen(rig.navigator.window(),
                              QStringLiteral("hotel-setup-") + QLatin1String(section));
        }
        rig.press(rig.child("lockStatusCard"), "reconnectLocks");
        ui::DialogFrame *connect = rig.dialog("lockConnectDialog");
        SetupRig::type(connect, "lockClientId", QStringLiteral("app-1"));
        SetupRig::type(connect, "lockClientSecret", kSecret);
        // Username and password are still empty, so the press sends nothing and the picture shows
        // the dialog with its message.
        rig.press(connect, "connectLockAccount");
        test::shootScreen(rig.navigator.window(), QStringLiteral("hotel-setup-connect-dialog"));
        rig.press(connect, "cancelLockConnect");
        QVERIFY(closes(connect));
        QTest::qWait(100);
        rig.choose("types");
        rig.press(rig.child("roomTypeRow"), "editRoomType");
        ui::DialogFrame *type = rig.dialog("roomTypeDialog");
        // A negative rate is refused, so the dialog stays open and is pictured with the error at
        // its field.
        SetupRig::type(type, "roomTypeRate", QStringLiteral("-20"));
        rig.press(type, "saveRoomType");
        test::shootScreen(rig.navigator.window(), QStringLiteral("hotel-setup-room-type-dialog"));
        rig.press(type, "cancelRoomType");
        QVERIFY(closes(type));
        QTest::qWait(100);
        rig.choose("channels");
        rig.press(rig.navigator.top(), "hotelSetupAdd");
        test::shootScreen(rig.navigator.window(), QStringLiteral("hotel-setup-channel-dialog"));
        rig.press(rig.dialog("channelDialog"), "cancelChannel");
        QTest::qWait(100);
        rig.server.reply(
            "GET", "/hotel/lock-integration",
            Reply::json(
                R"({"connected":false,"lastError":"TTLock refused the sign-in: check the username and password."})"));
        // Nothing on the panel asks for the changed status by itself, so it is loaded again before
        // the picture of the card that is not connected.
        wait(m->load());
        rig.choose("locks");
        test::shootScreen(rig.navigator.window(), QStringLiteral("hotel-setup-locks-not-connected"));
    }
};

QTEST_MAIN(TestHotelSetup)
#include "tst_hotel_setup.moc"
