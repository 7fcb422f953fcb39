// The hotel set-up against the built stand-in service (a hotel): the demo's
// types, rooms and lock status load; a room type made with a photo chosen
// from the computer (sent, kept, served back) is listed with it; the locks
// connected through the dialog list the account's locks and one goes on a
// room's door; a cashier's change is refused with its message on the dialog.
#include "features/hotel/hotel_routes.h"
#include "features/hotel/setup/hotel_manager.h"

#include "platform/file_chooser.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/segmented_control.h"

#include "screen_rig.h"
#include "screen_shot.h"
#include "standin_process.h"
#include "task_wait.h"

#include <boost/json/object.hpp>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;

namespace {

// Gives the dialog up to 20 seconds to go. It may be deleted once closed, so the guarded pointer
// turns null instead of dangling, and null counts as closed just as hidden does.
bool closes(QWidget *dialog)
{
    QPointer<QWidget> guard(dialog);
    return QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 20000);
}

// Searches from the top-level window, not from `root` down, so a dialog parented elsewhere in the
// window is found too. Hidden dialogs of the same name are passed over, and the result is null if
// none shows within ten seconds.
ui::DialogFrame *shownDialog(QWidget *root, const char *name)
{
    ui::DialogFrame *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            for (auto *d : root->window()->findChildren<ui::DialogFrame *>(QLatin1String(name)))
                if (d->isVisible())
                    return (found = d) != nullptr;
            return false;
        },
        10000);
    return found;
}

// Empties the field first, then sends real key events, so the text replaces what was there and
// passes through the edit's own input handling as a user's typing would.
void type(QWidget *d, const char *field, const QString &text)
{
    auto *edit = d->findChild<QLineEdit *>(QLatin1String(field));
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

void press(QWidget *within, const char *button)
{
    QTest::mouseClick(within->findChild<QAbstractButton *>(QLatin1String(button)), Qt::LeftButton);
}

// The panel counts as loaded when its stack shows the content page; with any other page in front
// this is false.
bool ready(HotelManager *m)
{
    return m->findChild<QStackedWidget *>()->currentWidget()->objectName() == u"hotelSetupContent";
}

} // namespace

class TestHotelSetupStandin : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared after the folder it is given, so it is destroyed before that folder is removed.
    std::unique_ptr<StandinProcess> m_service;

    // Each test signs in with a rig of its own. The base URL has to be set before the login, which
    // is the first request, and the settings are loaded before any screen opens.
    std::unique_ptr<ScreenRig> rigAs(const std::string &email)
    {
        auto rig = std::make_unique<ScreenRig>();
        rig->client.setBaseUrl(m_service->baseUrl());
        rig->client.setTimeout(std::chrono::seconds(60));
        wait(rig->session.login(QString::fromStdString(email), QStringLiteral("demo1234")));
        wait(rig->scope.settings().load());
        registerHotelRoutes(rig->routes());
        return rig;
    }
    static HotelManager *openPanel(ScreenRig &rig)
    {
        rig.navigator.resize(1366, 768);
        auto *m = rig.open<HotelManager>();
        // A QVERIFY would return without a value, which a function returning a pointer cannot do,
        // so a failed load ends the run here.
        if (!QTest::qWaitFor([m] { return ready(m); }, 20000))
            qFatal("the set-up did not load");
        return m;
    }

private Q_SLOTS:
    // Switches the shared service to the hotel business before any test runs. If this comparison
    // fails, Qt Test skips the test slots.
    void initTestCase()
    {
        m_service = std::make_unique<StandinProcess>(m_dir.path());
        const std::string admin = m_service->signIn(kDemoAdmin);
        QCOMPARE(
            m_service->send("PUT", "/settings", boost::json::object{{"businessType", "hotel"}}, admin).status,
            200);
    }
    void cleanupTestCase() { QCOMPARE(m_service->stop(), 0); }

    void setUpWithPhotoAndLocks()
    {
        QTemporaryDir files;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = files.filePath(QStringLiteral("garden.png"));
        QVERIFY(picture.save(path, "PNG"));
        platform::ScriptedFileChooser chooser;
        platform::CurrentFileChooser useChooser(chooser);
        // The answer is queued before "pickPhoto" is pressed, since no one is there to choose a
        // file.
        chooser.answerOpen(path);

        auto rig = rigAs(kDemoAdmin);
        HotelManager *m = openPanel(*rig);
        QCOMPARE(m->roomTypes().size(), 3);
        QCOMPARE(m->roomTypes().at(0).roomCount, QStringLiteral("5"));
        QCOMPARE(m->rooms().size(), 12);
        QVERIFY(!m->lockStatus().connected);
        test::shootScreen(rig->navigator.window(), QStringLiteral("hotel-setup-demo-types"));

        press(m, "hotelSetupAdd");
        ui::DialogFrame *d = shownDialog(m, "roomTypeDialog");
        type(d, "roomTypeName", QStringLiteral("Garden Suite"));
        type(d, "roomTypeRate", QStringLiteral("1200"));
        press(d, "pickPhoto");
        // The changed button text shows that the photo has been taken in; saving waits for it so
        // that the new type carries the picture.
        QTRY_COMPARE_WITH_TIMEOUT(d->findChild<QPushButton *>(QStringLiteral("pickPhoto"))->text(),
                                  QStringLiteral("Change photo"), 20000);
        press(d, "saveRoomType");
        QVERIFY(closes(d));
        // The dialog closing does not mean the list is up to date, so the fourth type is waited
        // for before index 3 is read.
        QTRY_COMPARE_WITH_TIMEOUT(m->roomTypes().size(), 4, 20000);
        const QString url = m->roomTypes().at(3).imageUrl;
        QVERIFY2(url.startsWith(m_service->baseUrl() + QStringLiteral("/product-images/")), qPrintable(url));
        // Cutting off the base URL, checked as the prefix just above, leaves the path that `get`
        // takes. The 40 by 30 size then ties the served bytes to the picture drawn at the start.
        const Answer served = m_service->get(url.mid(m_service->baseUrl().size()).toStdString());
        QCOMPARE(QImage::fromData(QByteArray::fromStdString(served.body)).size(), QSize(40, 30));

        m->findChild<ui::SegmentedControl *>()->segment(QStringLiteral("locks"))->click();
        m->findChild<QPushButton *>(QStringLiteral("connectLocks"))->click();
        ui::DialogFrame *connect = shownDialog(m, "lockConnectDialog");
        type(connect, "lockClientId", QStringLiteral("app-1"));
        type(connect, "lockClientSecret", QStringLiteral("secret-1"));
        type(connect, "lockUsername", QStringLiteral("frontdesk"));
        type(connect, "lockPassword", QStringLiteral("demo1234"));
        press(connect, "connectLockAccount");
        QVERIFY(closes(connect));
        QTRY_COMPARE_WITH_TIMEOUT(m->locks().size(), 13, 20000);
        // The room boxes below are picked by visibility, so the content page must be in front
        // again first.
        QTRY_VERIFY(ready(m));
        test::shootScreen(rig->navigator.window(), QStringLiteral("hotel-setup-demo-locks"));

        // The spare lock on room 201's door (the demo's second floor has none).
        QComboBox *room201 = nullptr;
        for (QComboBox *box : m->findChildren<QComboBox *>(QStringLiteral("roomLock")))
            if (box->isVisible() && box->accessibleName().endsWith(QStringLiteral("201")))
                room201 = box;
        QVERIFY(room201);
        QCOMPARE(room201->currentText(), QStringLiteral("No lock"));
        // Changing the index from code does not emit `activated`, which Qt keeps for a user's
        // choice, so the signal is sent by hand with the index of the spare lock.
        Q_EMIT room201->activated(room201->findData(QStringLiteral("lock-spare")));
        // The macro evaluates this expression again on each try, so the lambda reads the rooms
        // afresh until 201 carries the lock.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const RoomRecord &r : m->rooms())
                    if (r.number == u"201")
                        return r.lockId == QStringLiteral("lock-spare");
                return false;
            }(),
            20000);
        rig->closeTop();
        // Requests still under way must end before the rig goes out of scope.
        QTRY_COMPARE(rig->client.unfinished(), 0);
    }

    // A cashier may look, not change: the refusal stays on the dialog.
    void cashierRefused()
    {
        auto rig = rigAs(kDemoCashier);
        HotelManager *m = openPanel(*rig);
        press(m, "hotelSetupAdd");
        ui::DialogFrame *d = shownDialog(m, "roomTypeDialog");
        type(d, "roomTypeName", QStringLiteral("Attic"));
        type(d, "roomTypeRate", QStringLiteral("80"));
        press(d, "saveRoomType");
        // The save is sent and the answer comes later, so the message is waited for; only then
        // does the visibility check show that the refusal left the dialog open.
        QTRY_COMPARE_WITH_TIMEOUT(d->failureLine()->text(),
                                  QStringLiteral("You do not have permission to do that."), 20000);
        QVERIFY(d->isVisible());
        press(d, "cancelRoomType");
        QVERIFY(closes(d));
        rig->closeTop();
        QTRY_COMPARE(rig->client.unfinished(), 0);
    }
};

QTEST_MAIN(TestHotelSetupStandin)
#include "tst_hotel_setup_standin.moc"
