// The booking sheet and its dialogs on fixture answers: the action rows by
// status with none in focus, the check-in's room choice (dirty rooms offered, the booked room
// taken by another so the first free one is marked, none free), "Cancel" and
// "No" sending nothing, a refused payment keeping its dialog and what was
// typed, a payment kept for a lost answer said on its booking until sent,
// a credit asked first, the door result as shown, and the door events
// (record types and local times, "failed" rows, the notice before any
// records, a failed read with "Refresh") under each time zone.
#include "features/hotel/stay/door_dialogs.h"

#include "platform/clipboard.h"
#include "shared/snack_bar.h"
#include "shared/ui/form_field.h"
#include "shared/ui/notice.h"

#include "confirm_answer.h"
#include "hotel_rig.h"
#include "screen_shot.h"
#include "zone_runs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>

#include <mutex>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;

namespace {

// Whether the dialog closes (it may be deleted once closed).
bool closes(QWidget *dialog)
{
    // The guarded pointer turns null when the dialog is deleted, so the poll can ask again after
    // deletion without touching a dead widget. A hidden dialog and a deleted one both count as
    // closed, and a dialog still up after 20 seconds gives false.
    QPointer<QWidget> guard(dialog);
    return QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 20000);
}

// The visible dialog or sheet of that name in the window, once it shows.
template <typename T> T *shown(QWidget *root, const char *name)
{
    // Filled in by the polling lambda, which captures it by reference. It stays null when the time
    // runs out, and that null is itself a result: checkInChoice uses it to show that a dialog did
    // not open.
    T *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            // The search starts at the window rather than at root, because a dialog may be
            // parented beside the screen and not under it. It is repeated at each poll, so a
            // widget made later is found, and a hidden one of the same name is passed over.
            for (T *w : root->window()->findChildren<T *>(QLatin1String(name)))
                if (w->isVisible())
                    return (found = w) != nullptr;
            return false;
        },
        5000);
    return found;
}

// Names come in the order findChildren walks the tree, and sheetRows compares them as a list, so a
// row moved to another place fails as surely as a missing one. Buttons without an object name are
// left out.
QStringList visibleButtons(QWidget *root)
{
    QStringList names;
    // isVisibleTo asks whether the button would show if root did, so a row hidden by the sheet is
    // skipped whatever the state of the window around it.
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->isVisibleTo(root) && !b->objectName().isEmpty())
            names << b->objectName();
    return names;
}

// What the stay's POSTs receive, answered as the test says.
struct StayPosts
{
    // The route handler keeps this pointer, so the object must stay where it was built. The mutex
    // member sees to that, since it makes the struct neither copyable nor movable.
    explicit StayPosts(HotelRig &rig)
    {
        // The pattern wants something after the reservation's id:
        // "/hotel/reservations/res-1/folio" is caught here, while "/hotel/reservations/res-1"
        // alone is not.
        rig.server.route("POST", "^/hotel/reservations/.+/.+", [this](const RecordedRequest &r) {
            std::lock_guard lock(m);
            // Recorded before the answer is chosen, so a refused or dropped request counts too.
            // sent() therefore gives attempts and not successes.
            paths.push_back(r.path);
            return answer;
        });
    }
    // Returns a copy made under the lock, so a test can compare it while the handler may still be
    // adding paths.
    std::vector<std::string> sent()
    {
        std::lock_guard lock(m);
        return paths;
    }
    std::mutex m;
    std::vector<std::string> paths;
    // Read anew for each request, so a test can put another answer here between two presses and
    // the retry receives it. A test that sets nothing gets a plain successful check-in without any
    // door part.
    Reply answer = Reply::json(R"({"status":"CHECKED_IN"})");
};

} // namespace

// One instance stands for one time zone. Of the tests here, only doorEvents reads the zone,
// because it is the one that compares clock times.
class TestHotelStay : public QObject
{
    Q_OBJECT
public:
    explicit TestHotelStay(QString zone) : m_zone(std::move(zone)) {}

private Q_SLOTS:
    void sheetRows_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<QStringList>("rows");
        // The rows shared by a confirmed and a checked-in booking. They stand in the middle for
        // the first and at the end for the second, which is why the lists are put together piece
        // by piece.
        const QStringList money{"stayPayment", "stayCharge"};
        QTest::newRow("confirmed") << "CONFIRMED" << false
                                   << (QStringList{"stayCheckIn"} + money + QStringList{"stayCancel", "stayNoShow"});
        QTest::newRow("in house with a PIN")
            << "CHECKED_IN" << true
            << (QStringList{"stayCheckOut", "copyStayPin", "stayIssuePin", "staySendKey", "stayDoorEvents"} + money);
        QTest::newRow("in house without") << "CHECKED_IN" << false
                                          << (QStringList{"stayCheckOut", "stayIssuePin", "staySendKey",
                                                          "stayDoorEvents"} +
                                              money);
        // These rows carry a PIN on purpose: an empty list then shows that a closed status also
        // hides "copyStayPin", although there would still be something to copy.
        for (const char *closed : {"CHECKED_OUT", "CANCELLED", "NO_SHOW"})
            QTest::newRow(closed) << closed << true << QStringList{};
    }
    // The rows a status allows, in order; "Re-issue" once a PIN exists.
    void sheetRows()
    {
        QFETCH(QString, status);
        QFETCH(bool, pin);
        QFETCH(QStringList, rows);
        HotelRig rig;
        HotelScreen *screen = rig.openDesk();
        // A copy of the fixture booking. Changing its status and PIN here reaches the sheet
        // through openBooking and leaves the screen's own data as loaded.
        Reservation r = *screen->data().reservation(QStringLiteral("res-1"));
        r.status = status;
        r.doorPasscode = pin ? std::optional(QStringLiteral("482913")) : std::nullopt;
        screen->actions().openBooking(r);
        BottomSheet *sheet = shown<BottomSheet>(screen, "staySheet");
        QVERIFY(sheet);
        // The whole list is compared, so an extra row fails as well as a missing or misplaced one.
        QCOMPARE(visibleButtons(sheet), rows);
        // No row is a key press away: the sheet opens with no button in focus.
        QWidget *focused = sheet->window()->focusWidget();
        // The window's focus widget is known even while the window is not active, so this needs no
        // activation. No focus at all passes, and so does focus on something that is not a button.
        // When it fails, the message names the button.
        QVERIFY2(!(focused && sheet->isAncestorOf(focused) && qobject_cast<QAbstractButton *>(focused)),
                 qPrintable(focused ? focused->objectName() : QString()));
        if (status == QLatin1String("CHECKED_IN") && pin)
            test::shootScreen(screen->window(), QStringLiteral("hotel-stay-sheet-in-house"));
        if (status == QLatin1String("CHECKED_IN"))
            QCOMPARE(sheet->findChild<QPushButton *>("stayIssuePin")->text(),
                     pin ? QStringLiteral("Re-issue door PIN") : QStringLiteral("Issue door PIN"));
        if (rows.contains(QStringLiteral("copyStayPin"))) {
            // One press copies; the sheet stays open.
            platform::RecordingClipboard clipboard;
            // Makes the recording clipboard the current one for this block. It is declared after
            // the clipboard it refers to, so it is undone first and the current clipboard does not
            // point at a destroyed object.
            platform::ScopedCurrent<platform::Clipboard> use(clipboard);
            QTest::mouseClick(sheet->findChild<QPushButton *>("copyStayPin"), Qt::LeftButton);
            // The list must hold exactly one entry, so a press that copied twice would fail too.
            QCOMPARE(clipboard.copied, QStringList{QStringLiteral("482913")});
            QCOMPARE(SnackBar::current(screen)->text(), QStringLiteral("PIN copied."));
            QCOMPARE(SnackBar::current(screen)->duration(), SnackBar::standardDuration);
            QVERIFY(sheet->isOpen());
        }
        sheet->reject();
    }

    void checkInChoice_data()
    {
        QTest::addColumn<QString>("bookedRoom");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("marked");
        // The free rooms of "rt-std" by button name, which is "room_" and the room's id. r101 is
        // missing from the list, and that makes it the taken room in the third row.
        const QStringList standard{"room_r102", "room_r103", "room_r104"};
        QTest::newRow("no room booked") << "" << "rt-std" << standard << "room_r102";
        QTest::newRow("the booked room free") << "r104" << "rt-std" << standard << "room_r104";
        // r101 is not on offer, so the mark falls back to the first free room, r102. In the row
        // above, r104 is on offer and keeps the mark although it stands last.
        QTest::newRow("the booked room taken") << "r101" << "rt-std" << standard << "room_r102";
        QTest::newRow("out of order left out") << "" << "rt-dlx" << QStringList{"room_r106"} << "room_r106";
        // The empty list steers the test into its other branch, where a snack bar is expected in
        // place of the dialog.
        QTest::newRow("none free") << "" << "rt-none" << QStringList{} << "";
    }
    // Free rooms of the type, dirty ones too; "Cancel" sends nothing.
    void checkInChoice()
    {
        QFETCH(QString, bookedRoom);
        QFETCH(QString, type);
        QFETCH(QStringList, offered);
        QFETCH(QString, marked);
        HotelRig rig;
        StayPosts posts(rig);
        HotelScreen *screen = rig.openDesk();
        Reservation r = *screen->data().reservation(QStringLiteral("res-2"));
        // The table's empty string becomes a missing room and not a room with an empty id.
        r.roomId = bookedRoom.isEmpty() ? std::nullopt : std::optional(bookedRoom);
        r.roomTypeId = type;
        screen->actions().checkIn(r);
        if (offered.isEmpty()) {
            QTRY_VERIFY(SnackBar::current(screen));
            QCOMPARE(SnackBar::current(screen)->text(), QStringLiteral("No free room of that type right now."));
            // shown() waits its full five seconds here, so a dialog that opened late, after the
            // snack bar, would also be noticed.
            QVERIFY(!shown<ui::DialogFrame>(screen, "checkInDialog"));
            return;
        }
        auto *dialog = shown<ui::DialogFrame>(screen, "checkInDialog");
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Check in Yaa Asantewaa"));
        QStringList names;
        for (QRadioButton *b : dialog->findChildren<QRadioButton *>()) {
            names << b->objectName();
            // Each button is compared, not just the marked one. With "room_r104" marked, r102 and
            // r103 must be unchecked, so a second mark or none at all fails.
            QCOMPARE(b->isChecked(), b->objectName() == marked);
        }
        QCOMPARE(names, offered);
        // Only the "rt-std" rows offer r104, so its label exists in their dialog alone.
        if (type == QLatin1String("rt-std"))
            QCOMPARE(dialog->findChild<QLabel *>("roomState_r104")->text(), QStringLiteral("Not yet cleaned • 1"));
        QTest::mouseClick(dialog->findChild<QPushButton *>("cancelCheckIn"), Qt::LeftButton);
        QVERIFY(closes(dialog));
        // Nothing can be waited for when nothing should happen. The short pause gives a wrongly
        // sent request time to reach the server before the list is found empty.
        QTest::qWait(50);
        QVERIFY(posts.sent().empty());
    }

    // A refusal keeps the dialog, its message and what was typed; the retry
    // is sent and the dialog closes. "No" to a cancel sends nothing.
    void refusedPaymentKeepsItsDialog()
    {
        HotelRig rig;
        StayPosts posts(rig);
        posts.answer = Reply::json(R"({"error":"The payment is more than the balance of 100.00."})", 400);
        HotelScreen *screen = rig.openDesk();
        const Reservation yaa = *screen->data().reservation(QStringLiteral("res-2"));
        screen->actions().recordPayment(yaa);
        auto *dialog = shown<ui::DialogFrame>(screen, "paymentDialog");
        auto *amount = dialog->findChild<QLineEdit *>("paymentAmount");
        // A zero is stopped by the dialog itself, with the error on the field. The count of two
        // further down proves that it sent nothing.
        QTest::keyClicks(amount, QStringLiteral("0"));
        QTest::keyClick(dialog, Qt::Key_Return);
        QCOMPARE(dialog->findChild<ui::FormField *>("paymentAmountField")->error(),
                 std::optional<QString>(QStringLiteral("Enter an amount above 0.")));
        // Replaces the whole text, where more key clicks would have been added to what is already
        // typed.
        amount->setText(QStringLiteral("150"));
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_COMPARE(dialog->failureLine()->text(), QStringLiteral("The payment is more than the balance of 100.00."));
        QVERIFY(dialog->isVisible());
        // Compared as a number, so the test does not depend on how the field writes the amount:
        // "150" and "150.00" both pass.
        QCOMPARE(amount->text().toDouble(), 150.0);
        posts.answer = Reply::json(R"({"status":"CONFIRMED"})");
        QTest::keyClick(dialog, Qt::Key_Return);
        QVERIFY(closes(dialog));
        // The two are the refused 150 and its retry. Had the zero gone out as well, there would be
        // three.
        QCOMPARE(posts.sent().size(), size_t(2));

        screen->actions().endStay(yaa, StayEndDraft::End::cancel);
        QTRY_VERIFY(openConfirm(screen));
        QCOMPARE(qobject_cast<ui::DialogFrame *>(openConfirm(screen))->titleLabel()->text(),
                 QStringLiteral("Cancel this booking?"));
        QVERIFY(answerConfirm(screen, false));
        QTest::qWait(50);
        // The count is unchanged from before the question, so the "No" added no request.
        QCOMPARE(posts.sent().size(), size_t(2));
    }

    // A payment closed after no answer is kept: its booking's sheet says it is
    // not yet recorded until the sync loop has sent it; another booking's
    // sheet says nothing.
    void aKeptPaymentShowsOnItsBooking()
    {
        HotelRig rig;
        StayPosts posts(rig);
        // The connection is dropped without an answer, so the client cannot tell whether the
        // payment was recorded. That is the case in which it is kept, unlike the plain refusal of
        // the test above.
        posts.answer = Reply::drop();
        HotelScreen *screen = rig.openDesk();
        screen->actions().recordPayment(*screen->data().reservation(QStringLiteral("res-2")));
        auto *dialog = shown<ui::DialogFrame>(screen, "paymentDialog");
        dialog->findChild<QLineEdit *>("paymentAmount")->setText(QStringLiteral("40"));
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_COMPARE(dialog->failureLine()->text(), QStringLiteral("No connection to the server."));
        QTest::mouseClick(dialog->dismissButton(), Qt::LeftButton);
        QVERIFY(closes(dialog));
        QTRY_COMPARE(rig.snack(), QStringLiteral("The service has not answered. This hotel payment is kept and "
                                                 "will be recorded once when it answers."));

        const auto openSheet = [&](const char *id) {
            screen->actions().openBooking(*screen->data().reservation(QLatin1String(id)));
            return shown<BottomSheet>(screen, "staySheet");
        };
        BottomSheet *other = openSheet("res-1");
        QVERIFY(other);
        // The check below is that a notice does not show, and it would pass at once if made before
        // the store was read. Hence a fixed wait and not a QTRY.
        QTest::qWait(100); // the store is read off the interface thread
        QVERIFY(!other->findChild<ui::Notice *>("keptActions")->isVisible());
        other->reject();
        // Both sheets have the same object name, so the first must be gone before the next is
        // looked up. Otherwise shown() could hand back the old one.
        QVERIFY(closes(other));

        BottomSheet *sheet = openSheet("res-2");
        QVERIFY(sheet);
        auto *kept = sheet->findChild<ui::Notice *>("keptActions");
        QTRY_VERIFY(kept->isVisible());
        QCOMPARE(kept->title(), QStringLiteral("Not yet recorded"));
        QCOMPARE(kept->text(), QStringLiteral("hotel payment EUR 40.00: the service has not answered yet. It is "
                                              "kept and will be recorded once when it answers."));

        posts.answer = Reply::json(R"({"status":"CHECKED_IN"})");
        // One turn of the sync loop sends the kept payment, now that the server answers again. The
        // sheet stays open meanwhile, so the next line also shows that the notice goes without
        // reopening it.
        wait(rig.sync.tick());
        QTRY_VERIFY(!kept->isVisible());
        // One dropped attempt and one from the sync loop. A third would mean that the kept payment
        // was sent again.
        QCOMPARE(posts.sent().size(), size_t(2));
        sheet->reject();
    }

    // A credit to the guest is asked first; "Cancel" there sends nothing.
    void creditAskedFirst()
    {
        HotelRig rig;
        StayPosts posts(rig);
        HotelScreen *screen = rig.openDesk();
        screen->actions().addCharge(*screen->data().reservation(QStringLiteral("res-1")));
        auto *dialog = shown<ui::DialogFrame>(screen, "chargeDialog");
        QTest::keyClicks(dialog->findChild<QLineEdit *>("chargeDescription"), QStringLiteral("Discount"));
        // The minus sign makes the charge a credit, and that brings up the question before
        // anything is sent.
        QTest::keyClicks(dialog->findChild<QLineEdit *>("chargeAmount"), QStringLiteral("-20"));
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_VERIFY(openConfirm(screen));
        QVERIFY(answerConfirm(screen, false));
        QTest::qWait(50);
        QVERIFY(posts.sent().empty());
        // Nothing is typed again: the refused question left the description and the amount in the
        // dialog, so Enter alone brings the question back.
        QTest::keyClick(dialog, Qt::Key_Return);
        QTRY_VERIFY(openConfirm(screen));
        QVERIFY(answerConfirm(screen, true));
        QVERIFY(closes(dialog));
        // One path in the list means that only the confirmed press was sent.
        QCOMPARE(posts.sent(), std::vector<std::string>{"/hotel/reservations/res-1/folio"});
    }

    void doorResult_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("none") << R"({"status":"CHECKED_IN"})" << "" << QStringList{};
        // The reason for skipping outweighs the error beside it: neither a dialog nor a snack bar
        // follows a check-in. Asked for from the sheet, a skipped PIN does say why, as issueAccess
        // shows.
        QTest::newRow("skipped") << R"({"door":{"issued":false,"skipped":"no lock","error":"x"}})" << ""
                                 << QStringList{};
        QTest::newRow("a PIN") << R"({"door":{"issued":true,"passcode":"482913"}})" << ""
                               << QStringList{"doorPin", "doorPinValidity"};
        QTest::newRow("a key") << R"({"door":{"issued":true,"ekeyId":"k1"}})" << "" << QStringList{"doorKeySent"};
        // The passcode is a JSON number here and a string two rows up; both must give the PIN
        // lines.
        QTest::newRow("both") << R"({"door":{"issued":true,"passcode":1234,"ekeyId":"k1"}})" << ""
                              << QStringList{"doorPin", "doorPinValidity", "doorKeySent"};
        // An error wins over "issued": true, so the failure is reported and no dialog opens.
        QTest::newRow("an error")
            << R"({"door":{"issued":true,"error":"Gateway offline"}})"
            << "Checked in, but the door code failed: Gateway offline. Retry from the booking." << QStringList{};
    }
    // After a check-in and the reload: the dialog with what was issued, the
    // failure's snack bar, or nothing.
    void doorResult()
    {
        QFETCH(QString, answer);
        QFETCH(QString, snack);
        QFETCH(QStringList, lines);
        HotelRig rig;
        StayPosts posts(rig);
        posts.answer = Reply::json(answer.toStdString());
        HotelScreen *screen = rig.openDesk();
        screen->actions().checkIn(*screen->data().reservation(QStringLiteral("res-2")));
        auto *dialog = shown<ui::DialogFrame>(screen, "checkInDialog");
        QTest::keyClick(dialog, Qt::Key_Return);
        QVERIFY(closes(dialog));
        // The reload and what follows it.
        QTRY_COMPARE(rig.client.unfinished(), 0);
        HotelRig::loaded(screen);
        // What follows the reload comes a little after the last request is done. The pause lets it
        // appear before the rows that expect nothing are judged.
        QTest::qWait(200);
        auto *access = lines.isEmpty() ? nullptr : shown<DoorAccessDialog>(screen, "doorAccessDialog");
        QCOMPARE(access != nullptr, !lines.isEmpty());
        if (access) {
            QStringList names;
            // The names are gathered in this fixed order, so the table's lists must follow it too.
            // A label that is missing and one that is hidden are treated alike.
            for (const char *name : {"doorPin", "doorPinValidity", "doorKeySent"})
                if (QLabel *l = access->findChild<QLabel *>(name); l && l->isVisibleTo(access))
                    names << QLatin1String(name);
            QCOMPARE(names, lines);
            QCOMPARE(access->findChild<QLabel *>("doorGuest")->text(), QStringLiteral("Yaa Asantewaa"));
            access->reject();
        }
        // An empty string stands for no snack bar at all, which lets the rows with and without a
        // failure share one comparison.
        QTRY_COMPARE(SnackBar::current(screen) ? SnackBar::current(screen)->text() : QString(), snack);
        // Only the "an error" row gets this far with a bar, so the six seconds are checked for
        // that message alone.
        SnackBar *bar = SnackBar::current(screen);
        if (bar)
            QCOMPARE(bar->duration(), std::chrono::milliseconds(6000));
    }

    void issueAccess_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("skipped: says why") << R"({"issued":false,"skipped":"no lock mapped to this room"})"
                                           << "No door PIN was issued: no lock mapped to this room." << false;
        // This answer has no "issued" key: the passcode by itself is enough to open the dialog.
        QTest::newRow("a PIN") << R"({"passcode":"553201"})" << "" << true;
        QTest::newRow("an error") << R"({"error":"Lock offline"})"
                                  << "Checked in, but the door code failed: Lock offline. Retry from the booking."
                                  << false;
    }
    // A PIN issued again from the sheet; a smartphone key to the account
    // typed (an empty one sends nothing).
    void issueAccess()
    {
        QFETCH(QString, answer);
        QFETCH(QString, snack);
        QFETCH(bool, dialog);
        HotelRig rig;
        std::mutex m;
        std::vector<std::string> bodies;
        // A route of its own in place of StayPosts, because this test compares the bodies sent and
        // not the paths.
        rig.server.route("POST", "/hotel/reservations/res-1/issue-access", [&](const RecordedRequest &r) {
            std::lock_guard lock(m);
            bodies.push_back(r.body);
            // The PIN request and the key request both get the row's answer. The key dialog is
            // therefore expected to close in the skipped and error rows too.
            return Reply::json(answer.toStdString());
        });
        HotelScreen *screen = rig.openDesk();
        Reservation kwame = *screen->data().reservation(QStringLiteral("res-1"));
        screen->actions().openBooking(kwame);
        QTest::mouseClick(shown<BottomSheet>(screen, "staySheet")->findChild<QPushButton *>("stayIssuePin"),
                          Qt::LeftButton);
        auto *access = dialog ? shown<DoorAccessDialog>(screen, "doorAccessDialog") : nullptr;
        if (dialog) {
            QVERIFY(access);
            QCOMPARE(access->findChild<QLabel *>("doorPin")->text(), QStringLiteral("553201"));
            access->reject();
        } else {
            QTRY_VERIFY(SnackBar::current(screen));
            QCOMPARE(SnackBar::current(screen)->text(), snack);
        }

        // Without a phone number the account field starts empty, which the "Enter the guest's
        // TTLock account." check needs.
        kwame.guestPhone.reset();
        screen->actions().sendKey(kwame);
        auto *key = shown<ui::DialogFrame>(screen, "sendKeyDialog");
        QTest::keyClick(key, Qt::Key_Return);
        QCOMPARE(key->findChild<ui::FormField *>("keyAccountField")->error(),
                 std::optional<QString>(QStringLiteral("Enter the guest's TTLock account.")));
        QTest::keyClicks(key->findChild<QLineEdit *>("keyAccount"), QStringLiteral(" kwame@mail.gh "));
        QTest::keyClick(key, Qt::Key_Return);
        QVERIFY(closes(key));
        std::lock_guard lock(m);
        // One request for the PIN and one for the key. The Enter on the empty account would have
        // made a third.
        QCOMPARE(bodies.size(), size_t(2));
        QCOMPARE(QString::fromStdString(bodies[0]), QStringLiteral(R"({"methods":["passcode"]})"));
        QCOMPARE(QString::fromStdString(bodies[1]),
                 QStringLiteral(R"({"methods":["ekey"],"receiverUsername":"kwame@mail.gh"})"));
    }

    // Record types, local times and failures; the notice before any record;
    // a failed read inside the dialog, and "Refresh" reads again.
    void doorEvents()
    {
        HotelRig rig;
        std::mutex m;
        // The record type and the time each come once as a string and once as a number, and the
        // last record has neither user nor time. Each time is 09:07 UTC, one on 5 March and one on
        // 9 July, so the pair falls on either side of the change to summer time.
        std::string answer = R"({"lockId":"L1","records":[
            {"recordType":"7","username":"Yaa","lockDate":"1772701620000"},
            {"recordType":1,"success":0,"lockDate":1783588020000},{"recordType":12}]})";
        int status = 200;
        rig.server.route("GET", "/hotel/rooms/r101/records", [&](const RecordedRequest &) {
            // The test swaps the body and the status under this same lock, so a request cannot get
            // the new body with the old status.
            std::lock_guard lock(m);
            return Reply::json(answer, status);
        });
        HotelScreen *screen = rig.openDesk();
        const Reservation kwame = *screen->data().reservation(QStringLiteral("res-1"));
        screen->actions().doorEvents(kwame);
        auto *dialog = shown<DoorEventsDialog>(screen, "doorEventsDialog");
        QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Door events — Room 101"));
        QTRY_COMPARE(dialog->records()->rowCount(), 3);
        const bool berlin = m_zone == QLatin1String("Europe/Berlin");
        // Berlin is an hour ahead of UTC in March, so 09:07 becomes 10:07. In July it is two hours
        // ahead, which gives 11:07 in the next row. A fixed offset would get one of them wrong.
        // Any other zone is expected to show the UTC time.
        QCOMPARE(dialog->records()->item(0)->text(),
                 QStringLiteral("Passcode • Yaa\n5/3 %1").arg(berlin ? "10:07" : "09:07"));
        QCOMPARE(dialog->records()->item(1)->text(), QStringLiteral("App  failed\n9/7 %1").arg(berlin ? "11:07" : "09:07"));
        // A record without a time still gets its row, with nothing after the line break. Without a
        // "success" value it is not marked as failed; only the explicit 0 of the second record is.
        QCOMPARE(dialog->records()->item(2)->text(), QStringLiteral("Opened\n"));
        QCOMPARE(dialog->shownText(), QString());

        {
            std::lock_guard lock(m);
            answer = R"({"error":"The lock service did not answer."})";
            status = 502;
        }
        auto *refresh = dialog->findChild<QPushButton *>("refreshDoorEvents");
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE(dialog->shownText(), QStringLiteral("The lock service did not answer."));
        // A failed read must leave the button usable, since the next step reads again with it.
        QVERIFY(refresh->isEnabled());
        {
            std::lock_guard lock(m);
            // There is a record in this answer, yet the missing lock decides: the notice is shown
            // all the same.
            answer = R"({"lockId":null,"records":[{"recordType":3}]})";
            status = 200;
        }
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTRY_COMPARE(dialog->shownText(), QStringLiteral("No smart lock is mapped to this room."));
        dialog->reject();

        Reservation roomless = kwame;
        // Both the room and its id are cleared, so nothing is left to read the events of.
        roomless.room.reset();
        roomless.roomId.reset();
        screen->actions().doorEvents(roomless);
        QTRY_VERIFY(SnackBar::current(screen));
        QCOMPARE(SnackBar::current(screen)->text(), QStringLiteral("No room assigned."));
    }

private:
    QString m_zone;
};

// Written out because the test class needs a zone to be built, while Qt's ready-made main builds
// the class without arguments.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return runInEachZone<TestHotelStay>(argc, argv);
}

#include "tst_hotel_stay.moc"
