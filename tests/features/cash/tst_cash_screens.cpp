// The cash book driven as the owner would, against the in-process stand-in:
// who may open it, the books and the total on hand, the evening nudge, the
// ledger's filters, its limit, overlapping loads and entries shown as they
// arrive, the entry sheet's
// requests (new, offline, edit, correction, transfer, retries) and the
// categories made on the spot or on their own screen.
#include "features/cash/cash_book_screen.h"
#include "features/cash/cash_categories_screen.h"
#include "features/cash/cash_screen.h"

#include "core/json_convert.h"
#include "core/json_writer.h"
#include "data/local/outbox_store.h"
#include "shared/bottom_sheet.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/record_list_view.h"

#include "confirm_answer.h"
#include "screen_shot.h"
#include "signed_in_rig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <atomic>

using namespace tandivo;
using namespace tandivo::cash;
using namespace tandivo::test;

namespace {

namespace bj = boost::json;

// The books the server hands out and the ones book() returns both come from this text, so the two
// cannot drift apart. The figures are chosen for the tests: b1 is 100 + 50 - 20 = 130, the GHS
// books add up to 1,130, and the USD book must stay out of that sum. Changing a balance here
// changes the totals expected further down.
const std::string kBooks = R"([
    {"id":"b1","name":"Petty cash","openingBalance":100,"currency":"GHS","totalIn":50,"totalOut":20,"balance":130},
    {"id":"b2","name":"Bank","currency":"GHS","balance":1000},
    {"id":"b3","name":"Dollar box","currency":"USD","balance":999}])";

// A signed-in rig with an answer ready for each read the cash screens make by default. A test that
// needs another answer calls server.reply() for the same path again, and the later reply takes the
// earlier one's place; it has to do so before the step that sends the request.
struct CashRig : SignedInRig
{
    // The role is ADMIN whether or not the user is the owner, so a test that passes false shows
    // that the cash screens go by the owner flag and not by the role.
    explicit CashRig(bool owner = true) : SignedInRig(QStringLiteral("ADMIN"))
    {
        // Written before the session is restored below, so the flag is already in the preferences
        // when the session is built from them.
        prefs.setValue(QStringLiteral("isOwner"), owner);
        wait(session.restore());
        server.reply("GET", "/cash/books", Reply::json(kBooks));
        // The reminder is off unless a test says otherwise, so the home screen shows no nudge and
        // sends no extra read of the entries that would upset the request counts.
        server.reply("GET", "/cash/reminder", Reply::json(R"({"enabled":false})"));
        server.reply("GET", "/cash/categories", Reply::json("[]"));
        server.reply("GET", "/cash/entries", Reply::json("[]"));
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS"})"));
    }

    // Finds a book by id in the same JSON the server replies with, read by the app's own
    // converter. An unknown id gives a default-made book and no failure, so a mistyped id shows up
    // only later, in what the screen asks for.
    CashBook book(const char *id = "b1") const
    {
        for (const CashBook &b : cashBooksOf(json::parse(std::string_view(kBooks))))
            if (b.id == QString::fromLatin1(id))
                return b;
        return {};
    }

    // Looks on the top screen only and gives null when no sheet is open there. The tests use that
    // null both to wait for a sheet and to prove that none came up.
    BottomSheet *sheet() const { return BottomSheet::current(navigator.top()); }
    // Finds a named widget in the open sheet and never returns null: with no sheet, or no such
    // widget of that type, qFatal ends the whole run with the name in the message. Callers
    // therefore wait for sheet() first and then use the result unchecked.
    template <typename T> T *inSheet(const char *name) const
    {
        BottomSheet *s = sheet();
        T *found = s ? s->findChild<T *>(QLatin1String(name)) : nullptr;
        if (!found)
            qFatal("no %s named \"%s\" in the open sheet", T::staticMetaObject.className(), name);
        return found;
    }
    // A screen may hold several empty-state titles, one for each panel, so the first that is not
    // hidden within the top screen is taken. When none shows, the result is an empty string.
    QString shownTitle() const
    {
        for (QLabel *l : navigator.top()->findChildren<QLabel *>(QStringLiteral("emptyStateTitle")))
            if (l->isVisibleTo(navigator.top()))
                return l->text();
        return {};
    }
    // The body of the latest request to that path, or an empty object when none was sent. As at()
    // throws on a missing key, the tests first wait for the request to be counted and read the
    // body afterwards.
    bj::object lastBody(const char *method, const char *path) const
    {
        const auto sent = server.requestsTo(method, path);
        return sent.empty() ? bj::object() : sent.back().json().as_object();
    }
    // Reads the rows from the table itself, so it counts what the ledger shows after its search
    // filter and not what was loaded.
    QStringList ledgerRows() const { return tableRows(child<ui::RecordListView>("ledgerList")->table()); }
};

// Builds a JSON list of expenses that differ only in their id, e0, e1 and so on. The note is the
// text a search can hit, which is why a search for "rent" finds nothing among the default "Fuel"
// rows.
std::string entries(int count, const char *note = "Fuel")
{
    bj::array list;
    for (int i = 0; i < count; ++i)
        list.push_back(bj::object{{"id", "e" + std::to_string(i)},
                                  {"type", "OUT"},
                                  {"amount", 5},
                                  {"note", note},
                                  {"date", "2026-03-05T10:00:00Z"}});
    return json::writeJson(list);
}

// Replaces the field's text through real key events. Selecting everything first makes the first
// key overwrite the old value; unlike setText(), this respects a read-only field, which the
// correction test depends on.
void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

// Each test builds its own CashRig, so no replies, requests or queued entries pass from one to the
// next and the order of the tests does not matter. Most follow one path: set the replies, open a
// screen, wait until it is ready, act as the user would, then check the widgets and the recorded
// requests.
class TestCashScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Someone not the owner gets the panel, and nothing is asked of the service.
    void onlyTheOwnerGetsIn()
    {
        CashRig rig(false);
        rig.open<CashScreen>();
        QVERIFY(rig.child<QWidget>("notPermitted")->isVisibleTo(rig.navigator.top()));
        rig.closeTop();
        rig.open<CashBookScreen>(rig.book());
        QVERIFY(rig.child<QWidget>("notPermitted")->isVisibleTo(rig.navigator.top()));
        rig.closeTop();
        rig.open<CashCategoriesScreen>();
        QVERIFY(rig.child<QWidget>("notPermitted")->isVisibleTo(rig.navigator.top()));
        // There is no event to wait for when nothing should be sent, so a request made by mistake
        // gets 50 ms to reach the server before the list is checked.
        QTest::qWait(50);
        // rfind() with position 0 can match only at the start, so this is a "starts with /cash"
        // test. Requests to other paths are allowed.
        for (const RecordedRequest &r : rig.server.requests())
            QVERIFY2(r.path.rfind("/cash", 0) != 0, r.path.c_str());
    }

    void totalOnHandCountsTheBusinessCurrencyOnly()
    {
        CashRig rig;
        rig.open<CashScreen>();
        QTRY_VERIFY(rig.maybeChild<QLabel>("totalOnHand"));
        // 130 from Petty cash plus 1,000 from Bank gives 1,130. The 999 in USD is neither added
        // nor converted; it is named in the line below, while the book count still takes in all 3
        // books.
        QCOMPARE(rig.child<QLabel>("totalOnHand")->text(), QStringLiteral("GHS 1,130.00"));
        QCOMPARE(rig.child<QLabel>("booksLeftOut")->text(), QStringLiteral("1 book in USD not counted"));
        QCOMPARE(rig.child<QLabel>("bookCount")->text(), QStringLiteral("across 3 books"));
        QCOMPARE(rig.navigator.top()->findChildren<QWidget *>(QStringLiteral("bookCard")).size(), 3);
    }

    // With the reminder at 18:00 nothing is asked at 17:59; from 18:00
    // today's entries are asked for, and none brings the card.
    void nudgeAtItsTime_data()
    {
        // Asking and showing are separate columns because they can differ: in the last row the
        // entries are asked for, but the one found keeps the card away.
        QTest::addColumn<QTime>("now");
        QTest::addColumn<std::string>("today");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<bool>("shown");
        QTest::newRow("17:59") << QTime(17, 59) << std::string("[]") << false << false;
        QTest::newRow("18:00, nothing today") << QTime(18, 0) << std::string("[]") << true << true;
        QTest::newRow("18:00, written up") << QTime(18, 0) << entries(1) << true << false;
    }
    void nudgeAtItsTime()
    {
        QFETCH(QTime, now);
        QFETCH(std::string, today);
        QFETCH(bool, asks);
        QFETCH(bool, shown);
        CashRig rig;
        // Made without a time zone, so this is local time, as a clock on the wall would show it.
        // The date is the one expected in the query's "from" below.
        rig.clock.fixed = QDateTime(QDate(2026, 3, 5), now);
        // The answer names neither a time nor whether the reminder is on. The rows of the table
        // thus also show that a bare answer counts as a reminder that is on, at 18:00.
        rig.server.reply("GET", "/cash/reminder", Reply::json("{}"));
        rig.server.reply("GET", "/cash/entries", Reply::json(today));
        rig.open<CashScreen>();
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/reminder"), 1);
        if (asks) {
            QTRY_COMPARE(rig.server.countOf("GET", "/cash/entries"), 1);
            const RecordedRequest ask = rig.server.requestsTo("GET", "/cash/entries").front();
            // One entry is enough to know that the day has been written up, so the screen asks for
            // no more than one.
            QCOMPARE(ask.rawQuery, std::string("from=2026-03-05&take=1"));
        }
        // Leaves time for a read or a card that should not come. In the 17:59 row this is the only
        // wait after the reminder was asked for, and without it the checks below could pass too
        // early.
        QTest::qWait(100);
        QCOMPARE(rig.server.countOf("GET", "/cash/entries"), asks ? 1 : 0);
        QCOMPARE(rig.maybeChild<QWidget>("nudgeCard") != nullptr, shown);
        if (shown) {
            QTest::mouseClick(rig.child<QToolButton>("dismissNudge"), Qt::LeftButton);
            QTRY_VERIFY(!rig.maybeChild<QWidget>("nudgeCard"));
        }
    }

    void bookDialogSavesAndCloses()
    {
        CashRig rig;
        rig.server.reply("POST", "/cash/books", Reply::json(R"({"id":"b9"})", 201));
        rig.server.reply("DELETE", "/cash/books/b1", Reply::json(R"({"archived":true,"entries":14})"));
        rig.open<CashScreen>();
        QTRY_VERIFY(rig.maybeChild<QWidget>("bookCard"));
        QTest::mouseClick(rig.child<QPushButton>("newBook"), Qt::LeftButton);
        // The dialog is looked for from the window rather than from the top screen, and waited
        // for, since it need not exist yet when the click returns.
        QTRY_VERIFY(rig.navigator.window()->findChild<QDialog *>(QStringLiteral("bookDialog")));
        auto *dialog = rig.navigator.window()->findChild<QDialog *>(QStringLiteral("bookDialog"));
        QPushButton *save = dialog->findChild<QPushButton *>(QStringLiteral("saveBook"));
        save->click(); // no name: refused in the dialog
        QCOMPARE(static_cast<ui::DialogFrame *>(dialog)->failureLine()->text(),
                 QStringLiteral("Give the book a name."));
        // The refused save must not have reached the server. Checking it here also makes the count
        // of 1 further down belong to the second save alone.
        QCOMPARE(rig.server.countOf("POST", "/cash/books"), 0);
        // The blanks around the name are there to be trimmed: " Till float " is sent as "Till
        // float". A purpose of nothing but blanks is sent as null, and the untouched opening
        // balance as 0.0.
        type(dialog->findChild<QLineEdit *>(QStringLiteral("bookNameField")), QStringLiteral(" Till float "));
        type(dialog->findChild<QLineEdit *>(QStringLiteral("bookPurposeField")), QStringLiteral("   "));
        save->click();
        QTRY_COMPARE(rig.server.countOf("POST", "/cash/books"), 1);
        QCOMPARE(json::toJsonText(rig.lastBody("POST", "/cash/books")),
                 QStringLiteral(R"({"name":"Till float","purpose":null,"openingBalance":0.0})"));
        // One read when the screen opened and one after the save. Waiting for the second keeps the
        // next step from starting before the reload has been asked for.
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/books"), 2);

        QTRY_VERIFY(rig.maybeChild<QPushButton>("editBook"));
        QTest::mouseClick(rig.child<QPushButton>("editBook"), Qt::LeftButton);
        QTRY_VERIFY(rig.navigator.window()->findChild<QPushButton *>(QStringLiteral("closeBook")));
        // The only DELETE answer set up is the one for b1, so the edit button found must belong to
        // the first book. The 14 in the message comes from that answer.
        rig.navigator.window()->findChild<QPushButton *>(QStringLiteral("closeBook"))->click();
        QTRY_COMPARE(rig.snack(), QStringLiteral("Book closed. Its 14 entries are kept."));
    }

    // At its limit the ledger says so, also when a search hides every row.
    void theLimitIsToldNotNoMatches()
    {
        CashRig rig;
        // Exactly as many entries as the ledger asks for with take=300. With a full answer the
        // screen cannot know whether older entries exist, so it has to show the limit.
        rig.server.reply("GET", "/cash/entries", Reply::json(entries(300)));
        rig.open<CashBookScreen>(rig.book());
        QTRY_COMPARE(rig.ledgerRows().size(), 300);
        QVERIFY(rig.child<QWidget>("ledgerLimit")->isVisibleTo(rig.navigator.top()));
        type(rig.child<QLineEdit>("ledgerSearch"), QStringLiteral("rent"));
        QTRY_COMPARE(rig.ledgerRows().size(), 0);
        // No note contains "rent", so the list is empty, yet the title speaks of the limit: a
        // match might lie among entries that were not loaded.
        QCOMPARE(rig.shownTitle(), QStringLiteral("Showing the latest 300 — narrow the dates"));
        const RecordedRequest read = rig.server.requestsTo("GET", "/cash/entries").back();
        // The last read has no search text in it, which shows that the search works on the rows
        // already loaded and is not sent to the service.
        QCOMPARE(read.rawQuery, std::string("bookId=b1&take=300"));

        // The reply is changed before the click, so 2 rows can appear only if clearing the filters
        // reads the ledger again. As 2 is below 300, the limit notice has to go as well.
        rig.server.reply("GET", "/cash/entries", Reply::json(entries(2)));
        QTest::mouseClick(rig.child<QPushButton>("emptyStateAction"), Qt::LeftButton); // "Clear filters"
        QTRY_COMPARE(rig.ledgerRows().size(), 2);
        QVERIFY(!rig.child<QWidget>("ledgerLimit")->isVisibleTo(rig.navigator.top()));
        QCOMPARE(rig.child<QLineEdit>("ledgerSearch")->text(), QString());
    }

    // The entries on a slow line show as they arrive, under the balance the
    // book was opened with, before the books and the whole answer are in;
    // the balance of the books' answer follows.
    void entriesShowAsTheyArrive()
    {
        CashRig rig;
        const std::string all = entries(300);
        rig.server.reply("GET", "/cash/entries", Reply::slowly(all, 4096, 0, all.size() / 2, 1500));
        // The balance here is 175 while the book given to the screen says 130, so the label tells
        // which of the two is on show at any moment.
        rig.server.reply(
            "GET", "/cash/books",
            Reply::json(R"([{"id":"b1","name":"Petty cash","currency":"GHS","balance":175}])").delayed(1500));
        rig.open<CashBookScreen>(rig.book());
        // 1200 ms is less than the 1500 ms the books' answer is held back, so rows seen within it
        // came before that answer. The check for fewer than 300 rows then proves that the ledger's
        // own answer was still on its way.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.ledgerRows().isEmpty(), 1200);
        QVERIFY(rig.ledgerRows().size() < 300);
        QCOMPARE(rig.child<QLabel>("bookBalance")->text(), QStringLiteral("GHS 130.00"));
        QTRY_COMPARE_WITH_TIMEOUT(rig.ledgerRows().size(), 300, 5000);
        QTRY_COMPARE(rig.child<QLabel>("bookBalance")->text(), QStringLiteral("GHS 175.00"));
    }

    // An entry asked for while the ledger still loads waits for it; the
    // screen closed meanwhile ends that wait (left suspended, its frame
    // would leak: the leak check of the asan build fails the run).
    void closedWhileAnEntryWaitsForTheLedger()
    {
        CashRig rig;
        rig.server.reply("GET", "/cash/entries", Reply::hang());
        rig.open<CashBookScreen>(rig.book());
        // The load must have reached the server before the button is pressed; only then does the
        // new entry have something to wait for.
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/entries"), 1);
        QTest::mouseClick(rig.child<QPushButton>("cashOut"), Qt::LeftButton);
        QVERIFY(!rig.sheet());
        // The order matters: the screen goes first and the held answer is let go afterwards, so it
        // arrives for a screen that is no longer there. The client must still count the request as
        // finished.
        rig.closeTop();
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }

    // A category chosen, then cleared while that load still runs: the newer
    // answer is shown, the older one that arrives later is dropped.
    void theNewestLoadWins()
    {
        CashRig rig;
        rig.server.reply("GET", "/cash/categories",
                         Reply::json(R"([{"id":"c1","name":"Transport","kind":"OUT"}])"));
        std::atomic<int> reads{0};
        rig.server.route("GET", "/cash/entries", [&reads](const RecordedRequest &) {
            // Each read gets its own number of rows, so the count on screen tells which answer is
            // shown: 2 for the first load, 3 for the filtered one that comes 1500 ms late, 1 for
            // the load after clearing.
            const int n = ++reads;
            if (n == 2)
                return Reply::json(entries(3, "Transport only")).delayed(1500);
            return Reply::json(entries(n == 1 ? 2 : 1, "Everything"));
        });
        rig.open<CashBookScreen>(rig.book());
        QTRY_COMPARE(rig.ledgerRows().size(), 2);
        // The rows may show before the categories: the load's end enables the move.
        QTRY_VERIFY(rig.child<QPushButton>("moveMoney")->isEnabled());
        auto *picker = rig.child<SearchPickerField>("ledgerCategory");
        picker->lineEdit()->setFocus();
        QTest::keyClicks(picker->lineEdit(), QStringLiteral("Trans"));
        QTest::keyClick(picker->lineEdit(), Qt::Key_Return);
        // The filtered load has to be at the server before the filter is cleared, or the two would
        // not overlap and the test would prove nothing.
        QTRY_COMPARE(reads.load(), 2);
        QCOMPARE(rig.server.requestsTo("GET", "/cash/entries").back().param("categoryId"), std::string("c1"));
        for (QAction *a : picker->lineEdit()->actions()) // the clear button: all categories
            if (a->objectName() == u"pickerClear")
                a->trigger();
        QTRY_COMPARE(reads.load(), 3);
        QTRY_COMPARE(rig.ledgerRows().size(), 1);
        // The filtered read was sent before the last one and is due after 1500 ms, so 1800 ms from
        // here is past its arrival. Had it been let through, the ledger would now show 3 rows
        // instead of 1.
        QTest::qWait(1800); // the older answer has come by now
        QCOMPARE(rig.ledgerRows().size(), 1);
    }

    // A new entry without an answer waits in the outbox under the UUID it was posted with.
    void aNewEntryOfflineIsQueued()
    {
        CashRig rig;
        // Fixed in UTC so that the date in the body is 09:15 with a Z on a machine in any time
        // zone.
        rig.clock.fixed = QDateTime(QDate(2026, 3, 5), QTime(9, 15), Qt::UTC);
        rig.server.reply("POST", "/cash/entries", Reply::drop());
        rig.open<CashBookScreen>(rig.book());
        QTRY_VERIFY(rig.child<QPushButton>("cashOut")->isEnabled());
        QTest::mouseClick(rig.child<QPushButton>("cashOut"), Qt::LeftButton);
        QTRY_VERIFY(rig.sheet());
        type(rig.inSheet<QLineEdit>("entryAmount"), QStringLiteral("12.5"));
        rig.inSheet<QPushButton>("saveEntry")->click();
        QTRY_COMPARE(
            rig.snack(),
            QStringLiteral("No connection - the entry is saved here and sent when the line returns."));
        // The UUID is different on every run, so it is taken out and kept, and the rest of the
        // body is compared as exact text. That text also fixes the order of the fields and that
        // those left empty are sent as null, not left out.
        bj::object posted = rig.lastBody("POST", "/cash/entries");
        const QString uuid = json::text(posted, "clientUuid");
        posted.erase("clientUuid");
        QCOMPARE(
            json::toJsonText(posted),
            QStringLiteral(R"({"bookId":"b1","type":"OUT","amount":12.5,"date":"2026-03-05T09:15:00.000Z",)"
                           R"("mode":"cash","categoryId":null,"subCategoryId":null,"party":null,"note":null,)"
                           R"("reference":null})"));
        // Read straight from the rig's database, so this checks what was really stored and not
        // what the screen says. The same UUID in the queue and in the post lets the service
        // recognise an entry it did receive before the line broke.
        const QList<db::OutboxItem> queued = wait(db::OutboxStore(rig.database).pending());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.front().entity, QStringLiteral("cash_entry"));
        QCOMPARE(queued.front().clientUuid, uuid);
    }

    // The entry sheet opens with the focus in Amount (not on its close
    // button, where a space would close it); a typed amount is not thrown
    // away by the close button or Escape without a question.
    void aTypedEntryIsNotLostWithoutAQuestion()
    {
        CashRig rig;
        rig.open<CashBookScreen>(rig.book());
        // Qt reports a focus widget only while one of the application's windows is active, so the
        // focus check below needs this wait.
        QVERIFY(QTest::qWaitForWindowActive(rig.navigator.window()));
        QTRY_VERIFY(rig.child<QPushButton>("cashOut")->isEnabled());
        QTest::mouseClick(rig.child<QPushButton>("cashOut"), Qt::LeftButton);
        QTRY_VERIFY(rig.sheet());
        auto *amount = rig.inSheet<QLineEdit>("entryAmount");
        QTRY_COMPARE(QApplication::focusWidget(), amount);
        QTest::keyClicks(amount, QStringLiteral("250"));
        // A QPointer turns null when its object is destroyed. It can thus show both that the sheet
        // survived "keep editing" and that it was really deleted after "discard", where a plain
        // pointer would dangle.
        QPointer<BottomSheet> sheet(rig.sheet());
        rig.inSheet<QToolButton>("closeEntrySheet")->click();
        QTRY_VERIFY(test::openConfirm(rig.navigator.window()));
        QVERIFY(test::answerConfirm(rig.navigator.window(), false)); // keep editing
        // A sheet that closed in spite of the answer gets a moment to do so before it is checked
        // to be open.
        QTest::qWait(20);
        QVERIFY(sheet && sheet->isOpen());
        QCOMPARE(amount->text(), QStringLiteral("250"));
        QTest::keyClick(amount, Qt::Key_Escape);
        QTRY_VERIFY(test::openConfirm(rig.navigator.window()));
        test::shootScreen(rig.navigator.window(), QStringLiteral("cash-entry-discard-question"));
        QVERIFY(test::answerConfirm(rig.navigator.window(), true)); // discard
        QTRY_VERIFY(!sheet);
        QCOMPARE(rig.server.countOf("POST", "/cash/entries"), 0);
    }

    // A move's sheet with its error shown squeezes none of its fields.
    void theEntrySheetMakesRoomForItsError()
    {
        CashRig rig;
        rig.open<CashBookScreen>(rig.book());
        QTRY_VERIFY(rig.child<QPushButton>("moveMoney")->isEnabled());
        QTest::mouseClick(rig.child<QPushButton>("moveMoney"), Qt::LeftButton);
        QTRY_VERIFY(rig.sheet());
        // Saved with nothing filled in, which is the quickest way to bring up the error line.
        rig.inSheet<QPushButton>("saveEntry")->click();
        QTRY_VERIFY(rig.inSheet<QLabel>("entryError")->isVisible());
        // The layout is redone through the event loop after the error appears, so the heights are
        // read only after a short wait.
        QTest::qWait(50);
        for (const char *name :
             {"entryAmount", "targetBookBox", "entryParty", "entryNote", "entryReference"}) {
            auto *w = rig.inSheet<QWidget>(name);
            // A widget lower than its minimum size hint has been squeezed by the layout. The name
            // is passed on so that a failure says which field it was.
            QVERIFY2(w->height() >= w->minimumSizeHint().height(), name);
        }
        auto *error = rig.inSheet<QLabel>("entryError");
        // The error may wrap over several lines, so the height it needs depends on its present
        // width; less than that would cut off text.
        QVERIFY(error->height() >= error->heightForWidth(error->width()));
        test::shootScreen(rig.sheet(), QStringLiteral("cash-move-error"));
        // Opening the list serves the picture alone and checks nothing, so ordinary runs leave it
        // out.
        if (test::shootingScreens()) {
            auto *books = rig.inSheet<QComboBox>("targetBookBox");
            books->showPopup();
            test::shootScreen(rig.sheet(), QStringLiteral("cash-move-books-open"));
            books->hidePopup();
        }
    }

    // Four kinds of text that must all end in the same message: a grouped number, which is refused
    // and not guessed at, zero, a number in exponent form that is too large, and a word.
    void amountsRefusedUnderTheForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("grouped") << "1,000";
        QTest::newRow("zero") << "0";
        QTest::newRow("beyond any amount") << "2e15";
        QTest::newRow("words") << "Infinity";
    }
    void amountsRefusedUnderTheForm()
    {
        QFETCH(QString, typed);
        CashRig rig;
        rig.open<CashBookScreen>(rig.book());
        QTRY_VERIFY(rig.child<QPushButton>("cashIn")->isEnabled());
        QTest::mouseClick(rig.child<QPushButton>("cashIn"), Qt::LeftButton);
        QTRY_VERIFY(rig.sheet());
        type(rig.inSheet<QLineEdit>("entryAmount"), typed);
        rig.inSheet<QPushButton>("saveEntry")->click();
        QTRY_COMPARE(rig.inSheet<QLabel>("entryError")->text(),
                     QStringLiteral("Enter an amount greater than zero."));
        // The error is already on show here, so the save has run its course and a count of 0 means
        // that the form stopped it.
        QCOMPARE(rig.server.countOf("POST", "/cash/entries"), 0);
    }

    // An edit sends what it read: the amount as the service gave it when
    // untouched, a date it could not read as it came. Without an answer it
    // says so under the form, queues nothing, and a retry carries the same UUID.
    void anEditSendsWhatItReadAndRetriesUnderOneUuid()
    {
        CashRig rig;
        rig.server.reply(
            "GET", "/cash/entries",
            Reply::json(R"([{"id":"e1","type":"IN","amount":12.345,"date":"soon","note":"Float"}])"));
        rig.server.reply("PUT", "/cash/entries/e1", Reply::drop());
        rig.open<CashBookScreen>(rig.book());
        QTRY_COMPARE(rig.ledgerRows().size(), 1);
        // Emitting the signal stands for the user opening the first row, without depending on
        // where that row is drawn.
        Q_EMIT rig.child<ui::RecordListView>("ledgerList")->recordActivated(0);
        QTRY_VERIFY(rig.sheet());
        QCOMPARE(rig.inSheet<QPushButton>("entryDate")->text(), QStringLiteral("date unknown"));
        // The field shows two decimals of the 12.345 that was read. Were the shown text sent back,
        // saving without a change would turn the amount into 12.35; the check on the body below
        // guards against that.
        QCOMPARE(rig.inSheet<QLineEdit>("entryAmount")->text(), QStringLiteral("12.35"));
        QPushButton *update = rig.inSheet<QPushButton>("saveEntry");
        QCOMPARE(update->text(), QStringLiteral("Update"));
        update->click();
        QTRY_COMPARE(rig.inSheet<QLabel>("entryError")->text(),
                     QStringLiteral("No connection to the server."));
        // The button comes back when the send has ended. The second click has to wait for it, as a
        // click on a disabled button does nothing.
        QTRY_VERIFY(update->isEnabled());
        QCOMPARE(wait(db::OutboxStore(rig.database).pending()).size(), 0);
        const bj::object first = rig.lastBody("PUT", "/cash/entries/e1");
        QCOMPARE(first.at("amount").to_number<double>(), 12.345);
        QCOMPARE(first.at("date"), bj::value("soon"));
        update->click();
        QTRY_COMPARE(rig.server.countOf("PUT", "/cash/entries/e1"), 2);
        QCOMPARE(rig.lastBody("PUT", "/cash/entries/e1").at("clientUuid"), first.at("clientUuid"));
        QTRY_VERIFY(update->isEnabled()); // the second send has ended too
    }

    // Only the note is changed, yet the target book b2 must be in the request. The category has to
    // be there too, as an explicit null: at() would throw if the key were left out.
    void editingAMoveKeepsItsTarget()
    {
        CashRig rig;
        rig.server.reply("GET", "/cash/entries",
                         Reply::json(R"([{"id":"t1","type":"TRANSFER","amount":40,"transferBookId":"b2",
                                          "date":"2026-03-05T10:00:00Z"}])"));
        rig.server.reply("PUT", "/cash/entries/t1", Reply::json("{}"));
        rig.open<CashBookScreen>(rig.book());
        QTRY_COMPARE(rig.ledgerRows().size(), 1);
        Q_EMIT rig.child<ui::RecordListView>("ledgerList")->recordActivated(0);
        QTRY_VERIFY(rig.sheet());
        type(rig.inSheet<QLineEdit>("entryNote"), QStringLiteral("to the bank"));
        rig.inSheet<QPushButton>("saveEntry")->click();
        QTRY_COMPARE(rig.server.countOf("PUT", "/cash/entries/t1"), 1);
        const bj::object sent = rig.lastBody("PUT", "/cash/entries/t1");
        QCOMPARE(sent.at("transferBookId"), bj::value("b2"));
        QCOMPARE(sent.at("categoryId"), bj::value(nullptr));
    }

    // A correction asks for a reason of 3 characters or more; retried after
    // a lost answer it carries the same UUID, so the service reverses once,
    // and the reason sent first, shown locked: what is sent is what is shown.
    void aCorrectionIsRetriedUnderOneUuid()
    {
        CashRig rig;
        rig.server.reply(
            "GET", "/cash/entries",
            Reply::json(R"([{"id":"e1","type":"OUT","amount":500,"date":"2026-03-05T10:00:00Z"}])"));
        rig.server.reply("POST", "/cash/entries/e1/correct", Reply::drop());
        rig.open<CashBookScreen>(rig.book());
        QTRY_COMPARE(rig.ledgerRows().size(), 1);
        Q_EMIT rig.child<ui::RecordListView>("ledgerList")->recordActivated(0);
        // Two sheets follow each other here, first the choice between editing and correcting, then
        // the form. Checking the object name as well keeps the test from taking the first for the
        // second.
        QTRY_VERIFY(rig.sheet() && rig.sheet()->objectName() == u"editOrCorrectSheet");
        rig.inSheet<QPushButton>("chooseCorrect")->click();
        QTRY_VERIFY(rig.sheet() && rig.sheet()->objectName() == u"cashEntrySheet");
        QCOMPARE(rig.inSheet<QLabel>("entrySheetTitle")->text(), QStringLiteral("Correct this expense"));
        QVERIFY(!rig.sheet()->findChild<QPushButton *>(QStringLiteral("deleteEntry")));
        type(rig.inSheet<QLineEdit>("entryAmount"), QStringLiteral("50"));
        // Both rounds go through the whole dialog, because a lost answer leads back to the sheet
        // and saving asks for the reason again. Only the first round may type one.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            rig.inSheet<QPushButton>("saveEntry")->click();
            QTRY_VERIFY(rig.navigator.window()->findChild<QDialog *>(QStringLiteral("correctionDialog")));
            auto *dialog = rig.navigator.window()->findChild<QDialog *>(QStringLiteral("correctionDialog"));
            auto *reason = dialog->findChild<QLineEdit *>(QStringLiteral("correctionReason"));
            auto *confirm = dialog->findChild<QPushButton *>(QStringLiteral("confirmCorrection"));
            if (attempt == 1) {
                // Four characters as typed but two once trimmed, so the dialog must refuse it:
                // blanks do not count towards the three.
                type(reason, QStringLiteral(" ab "));
                confirm->click();
                QTest::qWait(50);
                QVERIFY(dialog->isVisible()); // too short: it stays
                type(reason, QStringLiteral("paid 50"));
            } else {
                QCOMPARE(reason->text(), QStringLiteral("paid 50"));
                QVERIFY(reason->isReadOnly());
                type(reason, QStringLiteral("entered twice")); // locked: nothing changes
                QCOMPARE(reason->text(), QStringLiteral("paid 50"));
            }
            confirm->click();
            QTRY_COMPARE(rig.server.countOf("POST", "/cash/entries/e1/correct"), attempt);
            QTRY_COMPARE(rig.inSheet<QLabel>("entryError")->text(),
                         QStringLiteral("No connection to the server."));
        }
        const auto sent = rig.server.requestsTo("POST", "/cash/entries/e1/correct");
        const bj::object body = sent.back().json().as_object();
        // The first request is compared as well as the last, so both reason and UUID are shown to
        // be the same across the retry, not just right at the end.
        QCOMPARE(sent.front().json().at("reason"), bj::value("paid 50"));
        QCOMPARE(body.at("reason"), bj::value("paid 50"));
        QCOMPARE(body.at("amount").to_number<double>(), 50.0);
        QCOMPARE(sent.front().json().at("clientUuid"), body.at("clientUuid"));
    }

    // Without an id there is nothing an edit or a correction could be addressed to, so the row is
    // shown but opening it does nothing. The fixed wait gives a sheet that should not open the
    // time to do so.
    void aRowWithoutAnIdOffersNothing()
    {
        CashRig rig;
        rig.server.reply("GET", "/cash/entries", Reply::json(R"([{"type":"OUT","amount":5}])"));
        rig.open<CashBookScreen>(rig.book());
        QTRY_COMPARE(rig.ledgerRows().size(), 1);
        Q_EMIT rig.child<ui::RecordListView>("ledgerList")->recordActivated(0);
        QTest::qWait(100);
        QVERIFY(!rig.sheet());
    }

    // Relevant categories first; a sub-category made on the spot is selected and sent.
    void aSubCategoryMadeFromTheSheetIsSelected()
    {
        CashRig rig;
        // Sales comes first in the answer and both names contain an "a". Picking the first match
        // for "a" therefore gives Transport only if the sheet puts the categories for money out
        // ahead of the others.
        rig.server.reply(
            "GET", "/cash/categories",
            Reply::json(
                R"([{"id":"c0","name":"Sales","kind":"IN"},{"id":"c1","name":"Transport","kind":"OUT"}])"));
        // The new category joins the list only once it has been posted, and before the post is
        // answered. The sheet can thus show "Fuel" only by reading the categories again after the
        // answer.
        rig.server.route("POST", "/cash/categories", [&rig](const RecordedRequest &) {
            rig.server.reply("GET", "/cash/categories",
                             Reply::json(R"([{"id":"c0","name":"Sales","kind":"IN"},
                                             {"id":"c1","name":"Transport","kind":"OUT",
                                              "children":[{"id":"c9","name":"Fuel","parentId":"c1"}]}])"));
            return Reply::json(R"({"id":"c9"})", 201);
        });
        rig.server.reply("POST", "/cash/entries", Reply::json(R"({"id":"n1"})", 201));
        rig.open<CashBookScreen>(rig.book());
        QTRY_VERIFY(rig.child<QPushButton>("cashOut")->isEnabled());
        QTest::mouseClick(rig.child<QPushButton>("cashOut"), Qt::LeftButton);
        QTRY_VERIFY(rig.sheet());
        auto *category = rig.inSheet<SearchPickerField>("entryCategory");
        // The categories arrive on their own after the sheet opens, and typing before they are in
        // would find no match.
        QTRY_VERIFY(!rig.inSheet<QWidget>("categoriesLoading")->isVisibleTo(rig.sheet()));
        category->lineEdit()->setFocus();
        QTest::keyClicks(category->lineEdit(), QStringLiteral("a"));
        QTRY_VERIFY(category->rowList());
        QTest::keyClick(category->lineEdit(), Qt::Key_Return); // the first match: Transport, for money out
        QTRY_COMPARE(category->lineEdit()->text(), QStringLiteral("Transport"));
        rig.inSheet<QPushButton>("newSubCategory")->click();
        QTRY_VERIFY(rig.navigator.window()->findChild<QDialog *>(QStringLiteral("categoryNameDialog")));
        auto *dialog = rig.navigator.window()->findChild<QDialog *>(QStringLiteral("categoryNameDialog"));
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("categoryName")),
                         QStringLiteral("fuel"));
        dialog->findChild<QPushButton *>(QStringLiteral("addCategoryName"))->click();
        QTRY_COMPARE(rig.inSheet<SearchPickerField>("entrySubCategory")->lineEdit()->text(),
                     QStringLiteral("Fuel"));
        // The sheet grew (or scrolls) for the sub-category: no field is cut in half.
        QTest::qWait(50);
        for (const char *name : {"entryAmount", "entryModeBox", "entryNote", "entryParty"}) {
            auto *w = rig.inSheet<QWidget>(name);
            QVERIFY2(w->height() >= w->minimumSizeHint().height(), name);
        }
        test::shootScreen(rig.sheet(), QStringLiteral("cash-entry-category"));
        // "fuel" was typed and "Fuel" is sent, so the name gets its capital before the request.
        // The kind and the parent follow from the chosen Transport, and the book from the ledger
        // the sheet was opened on.
        QCOMPARE(json::toJsonText(rig.lastBody("POST", "/cash/categories")),
                 QStringLiteral(R"({"name":"Fuel","kind":"OUT","parentId":"c1","bookId":"b1"})"));
        type(rig.inSheet<QLineEdit>("entryAmount"), QStringLiteral("30"));
        rig.inSheet<QPushButton>("saveEntry")->click();
        QTRY_COMPARE(rig.server.countOf("POST", "/cash/entries"), 1);
        const bj::object sent = rig.lastBody("POST", "/cash/entries");
        // The parent and the sub-category are both sent, each in its own field; the sub-category
        // does not take the parent's place.
        QCOMPARE(sent.at("categoryId"), bj::value("c1"));
        QCOMPARE(sent.at("subCategoryId"), bj::value("c9"));
    }

    void categoriesScreen()
    {
        CashRig rig;
        rig.server.reply("GET", "/cash/categories",
                         Reply::json(R"([{"id":"c1","name":"Transport","kind":"OUT"}])"));
        rig.server.reply("DELETE", "/cash/categories/c1", Reply::json(R"({"archived":true,"entries":3})"));
        rig.open<CashCategoriesScreen>();
        QTRY_VERIFY(rig.maybeChild<QToolButton>("removeCategory"));
        QVERIFY(!rig.child<QWidget>("noCategories")->isVisibleTo(rig.navigator.top()));
        QTest::mouseClick(rig.child<QToolButton>("removeCategory"), Qt::LeftButton);
        QTRY_VERIFY(openConfirm(rig.navigator.top()));
        QVERIFY(answerConfirm(rig.navigator.top(), true));
        QTRY_COMPARE(rig.snack(), QStringLiteral("Closed — 3 entries still use it."));
        // One read on opening and one after the removal, so the list shown comes from the service
        // and is not patched on the screen.
        QTRY_COMPARE(rig.server.countOf("GET", "/cash/categories"), 2);
    }

    void theStarterSetOnlyOnAnEmptyList()
    {
        CashRig rig;
        rig.server.reply("POST", "/cash/categories/seed", Reply::json(R"({"created":9})"));
        rig.open<CashCategoriesScreen>();
        QTRY_VERIFY(rig.child<QWidget>("noCategories")->isVisibleTo(rig.navigator.top()));
        // Changed after the empty list has been shown and before the click, so the first read
        // finds nothing and the one after seeding finds a category. Set any earlier, the screen
        // would never offer the starter set.
        rig.server.reply("GET", "/cash/categories",
                         Reply::json(R"([{"id":"c1","name":"Sales","kind":"IN"}])"));
        QTest::mouseClick(rig.child<QPushButton>("emptyStateAction"), Qt::LeftButton);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Added 9 starter categories."));
        QTRY_VERIFY(rig.maybeChild<QWidget>("categoryCard"));
        QVERIFY(!rig.child<QWidget>("noCategories")->isVisibleTo(rig.navigator.top()));
        QCOMPARE(json::toJsonText(rig.lastBody("POST", "/cash/categories/seed")), QStringLiteral("{}"));
    }
};

// Makes the main function with a QApplication, which the widgets need, and runs the private slots
// as tests. The moc include below is needed because a class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_MAIN(TestCashScreens)
#include "tst_cash_screens.moc"
