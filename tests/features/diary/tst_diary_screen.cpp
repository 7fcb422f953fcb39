// The "Diary & Directory" screen driven as a user would, against scripted
// answers: the diary's groups and order with overdue dates by the rig's
// clock, the bodies of new and edited entries, a tick shown at once and
// kept when the service cannot be reached; the directory's search sent
// trimmed, its empty states, a category of its own kept, telephone calls
// through the launcher's recorder; rows without an id offer no action; the
// newest answer wins; the page closed while its read hangs.
#include "features/diary/diary_screen.h"

#include "shared/snack_bar.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/theme.h"
#include "shared/ui/record_model.h"

#include "screen_rig.h"
#include "standin_server.h"
#include "task_wait.h"

#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QApplication>
#include <QPixmap>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;
namespace bj = boost::json;

namespace {

const std::string kEntries =
    R"([{"id":"A","title":"Call the bank","notes":"Ask for Esi","date":"2026-03-04T00:00:00.000","priority":"high"},)"
    R"({"id":"B","title":"Pay the rent","done":true,"date":"2025-01-01T00:00:00Z"},)"
    R"({"id":"C","title":"Order sugar","notes":"","date":null},)"
    R"({"title":"Without an id","date":"2026-03-06T09:00:00+02:00","priority":"low"}])";

const std::string kContacts =
    R"([{"id":"c1","name":"ama Owusu","phone":"+233 24 123 4567","company":"Owusu Ltd","category":"Landlord"},)"
    R"({"id":"c2","name":"Kwame","phone":"020 555 x","category":"Bank"},)"
    R"({"name":"No id","phone":"","category":"Staff"}])";

// With TANDIVO_SHOTS set to a folder, the widget (a page at 1366x768, or a
// dialog) is saved there as a PNG, for looking at; otherwise nothing.
void shot(QWidget *widget, const char *name)
{
    const QString folder = qEnvironmentVariable("TANDIVO_SHOTS");
    if (folder.isEmpty() || !widget)
        return;
    static const bool themed = [] {
        ui::applyTheme(*static_cast<QApplication *>(QCoreApplication::instance()));
        return true;
    }();
    Q_UNUSED(themed);
    QCoreApplication::processEvents();
    widget->grab().save(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".png"));
}

struct Rig : ScreenRig
{
    ~Rig() { (void)QTest::qWaitFor([this] { return client.unfinished() == 0; }, 5000); }

    ui::RecordListView *list(const char *name) const { return child<ui::RecordListView>(name); }
    QAbstractItemModel *rows(const char *name) const { return list(name)->model(); }
    QStringList column(const char *name, int column) const
    {
        QStringList out;
        for (int r = 0; r < rows(name)->rowCount(); ++r)
            out << rows(name)->index(r, column).data().toString();
        return out;
    }
    // Chooses a row of the list by its model row.
    void choose(const char *name, int row) const
    {
        QTableView *table = list(name)->table();
        for (int v = 0; v < table->model()->rowCount(); ++v)
            if (list(name)->sourceRow(v) == row)
                table->selectionModel()->setCurrentIndex(table->model()->index(v, 1),
                                                         QItemSelectionModel::ClearAndSelect |
                                                             QItemSelectionModel::Rows);
    }
    QString snack() const
    {
        SnackBar *bar = SnackBar::current(const_cast<Navigator *>(&navigator));
        return bar ? bar->text() : QString();
    }
    bool shows(const char *listName, const QString &text) const
    {
        for (QLabel *l : list(listName)->findChildren<QLabel *>())
            if (l->isVisibleTo(list(listName)) && l->text() == text)
                return true;
        return false;
    }
    void toDirectory() const { QTest::mouseClick(child<QPushButton>("diaryTabs_directory"), Qt::LeftButton); }
};

} // namespace

class TestDiaryScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Open entries first, then "DONE" and the done ones, each in the service's
    // order; overdue by the rig's clock; no tick, edit or delete without an id.
    void diaryGroupsAndOverdue()
    {
        Rig rig;
        rig.clock.fixed = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
        rig.server.reply("GET", "/diary", Reply::json(kEntries));
        rig.open<diary::DiaryScreen>();
        QTRY_COMPARE(rig.list("diaryList")->state(), ui::RecordListView::State::records);
        QCOMPARE(rig.column("diaryList", 1),
                 QStringList({"Call the bank", "Order sugar", "Without an id", "DONE", "Pay the rent"}));
        QCOMPARE(rig.column("diaryList", 2),
                 QStringList({"Wed 4 Mar  ·  Ask for Esi", "", "Fri 6 Mar", "", "Wed 1 Jan"}));
        const auto overdue = [&](int row) {
            return rig.rows("diaryList")->index(row, 2).data(Qt::ForegroundRole).isValid();
        };
        QVERIFY(overdue(0));
        QVERIFY(!overdue(2)); // not yet
        QVERIFY(!overdue(4)); // done
        QCOMPARE(rig.column("diaryList", 3), QStringList({"! High", "", "↓ Low", "", ""}));
        QCOMPARE(rig.rows("diaryList")->index(4, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        shot(&rig.navigator, "diary-1-list");
        QVERIFY(!(rig.rows("diaryList")->flags(rig.rows("diaryList")->index(2, 0)) & Qt::ItemIsUserCheckable));
        rig.choose("diaryList", 2);
        QVERIFY(!rig.child<QPushButton>("editEntry")->isEnabled());
        QVERIFY(!rig.child<QPushButton>("deleteEntry")->isEnabled());
        rig.choose("diaryList", 0);
        QVERIFY(rig.child<QPushButton>("editEntry")->isEnabled());
    }

    // A new entry: trimmed title, empty notes, no date, "normal". An edited
    // one: its date goes back as received, also one before the picker's
    // first day; a title of blanks sends nothing and keeps the dialog.
    void entryBodies()
    {
        Rig rig;
        rig.server.reply("GET", "/diary",
                         Reply::json(R"([{"id":"old","title":"Old","date":"2019-06-01T10:00:00+02:00",)"
                                     R"("priority":"low"}])"));
        rig.server.reply("POST", "/diary", Reply::json("{}", 201));
        rig.server.reply("PUT", "/diary/old", Reply::json("{}"));
        rig.open<diary::DiaryScreen>();
        QTRY_COMPARE(rig.list("diaryList")->state(), ui::RecordListView::State::records);

        QTest::mouseClick(rig.child<QPushButton>("addEntry"), Qt::LeftButton);
        QTRY_VERIFY(rig.maybeChild<QDialog>("diaryEntryDialog"));
        QTest::keyClicks(rig.child<QLineEdit>("entryTitle"), QStringLiteral("   "));
        QTest::mouseClick(rig.child<QPushButton>("saveEntry"), Qt::LeftButton);
        test::spin(50);
        QVERIFY(rig.maybeChild<QDialog>("diaryEntryDialog"));
        QCOMPARE(rig.server.countOf("POST", "/diary"), 0);
        QTest::keyClicks(rig.child<QLineEdit>("entryTitle"), QStringLiteral("Call the bank "));
        QTest::mouseClick(rig.child<QPushButton>("saveEntry"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("POST", "/diary"), 1);
        QCOMPARE(rig.server.requestsTo("POST", "/diary")[0].body,
                 std::string(R"({"title":"Call the bank","notes":"","date":null,"priority":"normal"})"));
        QTRY_VERIFY(!rig.maybeChild<QDialog>("diaryEntryDialog"));

        QTRY_COMPARE(rig.list("diaryList")->state(), ui::RecordListView::State::records);
        rig.choose("diaryList", 0);
        QTest::mouseClick(rig.child<QPushButton>("editEntry"), Qt::LeftButton);
        QTRY_VERIFY(rig.maybeChild<QDialog>("diaryEntryDialog"));
        QCOMPARE(rig.child<QPushButton>("entryDate")->text(), QStringLiteral("1 Jun 2019"));
        QCOMPARE(rig.child<QComboBox>("entryPriority")->currentData().toString(), QStringLiteral("low"));
        shot(rig.maybeChild<QDialog>("diaryEntryDialog"), "diary-2-entry-dialog");
        QTest::keyClicks(rig.child<QLineEdit>("entryTitle"), QStringLiteral(" now"));
        QTest::mouseClick(rig.child<QPushButton>("saveEntry"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("PUT", "/diary/old"), 1);
        QCOMPARE(rig.server.requestsTo("PUT", "/diary/old")[0].body,
                 std::string(R"({"title":"Old now","notes":"","date":"2019-06-01T10:00:00+02:00","priority":"low"})"));
    }

    // The tick shows at once; when the service cannot be reached the entry
    // keeps it, with the message in the snack bar.
    void tickingOffline()
    {
        Rig rig;
        rig.server.reply("GET", "/diary", Reply::json(kEntries));
        rig.server.reply("PUT", "/diary/A", Reply::drop());
        rig.open<diary::DiaryScreen>();
        QTRY_COMPARE(rig.list("diaryList")->state(), ui::RecordListView::State::records);
        rig.choose("diaryList", 0);
        QTest::mouseClick(rig.child<QPushButton>("toggleDone"), Qt::LeftButton);
        QTRY_COMPARE(rig.column("diaryList", 1),
                     QStringList({"Order sugar", "Without an id", "DONE", "Call the bank", "Pay the rent"}));
        // Qt sends a PUT once more on a line closed unanswered.
        QTRY_VERIFY(!rig.snack().isEmpty());
        QVERIFY(rig.server.countOf("PUT", "/diary/A") >= 1);
        QCOMPARE(rig.server.requestsTo("PUT", "/diary/A")[0].body, std::string(R"({"done":true})"));
        QCOMPARE(rig.column("diaryList", 1)[3], QStringLiteral("Call the bank"));
        QCOMPARE(rig.server.countOf("GET", "/diary"), 1);
    }

    // The search goes trimmed as "q"; blanks only send no query; the empty
    // state says which it is.
    void directorySearch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("q"); // "-": no query
        QTest::addColumn<QString>("empty");
        QTest::newRow("blanks around") << "  ama  " << "ama" << "No matches";
        QTest::newRow("blanks only") << "   " << "-" << "No matches";
        QTest::newRow("nothing") << "" << "-" << "No contacts yet";
    }
    void directorySearch()
    {
        QFETCH(QString, typed);
        QFETCH(QString, q);
        QFETCH(QString, empty);
        Rig rig;
        rig.server.reply("GET", "/diary", Reply::json("[]"));
        rig.server.reply("GET", "/contacts", Reply::json("[]"));
        rig.open<diary::DiaryScreen>();
        rig.toDirectory();
        QTRY_COMPARE(rig.server.countOf("GET", "/contacts"), 1);
        QTest::keyClicks(rig.child<QLineEdit>("contactSearch"), typed);
        QTest::keyClick(rig.child<QLineEdit>("contactSearch"), Qt::Key_Return);
        QTRY_COMPARE(rig.server.countOf("GET", "/contacts"), 2);
        const RecordedRequest sent = rig.server.requestsTo("GET", "/contacts").back();
        QCOMPARE(QString::fromStdString(sent.rawQuery.empty() ? "-" : sent.param("q")), q);
        QTRY_COMPARE(rig.list("contactList")->state(), ui::RecordListView::State::empty);
        QVERIFY(rig.shows("contactList", empty));
    }

    // A call goes through a tel link of what the phone dials; anything else
    // says so and launches nothing. No id: no edit or delete; no phone: no call.
    void calls()
    {
        Rig rig;
        rig.server.reply("GET", "/diary", Reply::json("[]"));
        rig.server.reply("GET", "/contacts", Reply::json(kContacts));
        rig.open<diary::DiaryScreen>();
        rig.toDirectory();
        QTRY_COMPARE(rig.list("contactList")->state(), ui::RecordListView::State::records);
        QCOMPARE(rig.column("contactList", 0), QStringList({"A", "K", "N"}));
        QCOMPARE(rig.column("contactList", 2)[0], QStringLiteral("+233 24 123 4567  ·  Owusu Ltd · Landlord"));
        shot(&rig.navigator, "diary-3-directory");
        rig.choose("contactList", 0);
        QTest::mouseClick(rig.child<QPushButton>("callContact"), Qt::LeftButton);
        QCOMPARE(rig.devices.launcher.opened.size(), 1);
        QCOMPARE(rig.devices.launcher.opened[0].url.toString(), QStringLiteral("tel:+233241234567"));
        rig.choose("contactList", 1);
        QTest::mouseClick(rig.child<QPushButton>("callContact"), Qt::LeftButton);
        QCOMPARE(rig.devices.launcher.opened.size(), 1);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Could not start a call."));
        rig.choose("contactList", 2);
        QVERIFY(!rig.child<QPushButton>("callContact")->isEnabled());
        QVERIFY(!rig.child<QPushButton>("editContact")->isEnabled());
        QVERIFY(!rig.child<QPushButton>("deleteContact")->isEnabled());
    }

    // A desktop with no telephone handler starts its opener, which then fails:
    // the call says it could not start, as when nothing could be opened.
    void aCallNoHandlerTakes()
    {
        Rig rig;
        rig.devices.launcher.handlerTakes = false;
        rig.server.reply("GET", "/diary", Reply::json("[]"));
        rig.server.reply("GET", "/contacts", Reply::json(kContacts));
        rig.open<diary::DiaryScreen>();
        rig.toDirectory();
        QTRY_COMPARE(rig.list("contactList")->state(), ui::RecordListView::State::records);
        rig.choose("contactList", 0);
        QTest::mouseClick(rig.child<QPushButton>("callContact"), Qt::LeftButton);
        QCOMPARE(rig.devices.launcher.opened.size(), 1);
        QTRY_COMPARE(rig.snack(), QStringLiteral("Could not start a call."));
    }

    // A category of its own is offered as it is and saved unchanged, the body in key order.
    void aCategoryOfItsOwnIsKept()
    {
        Rig rig;
        rig.server.reply("GET", "/diary", Reply::json("[]"));
        rig.server.reply("GET", "/contacts", Reply::json(kContacts));
        rig.server.reply("PUT", "/contacts/c1", Reply::json("{}"));
        rig.open<diary::DiaryScreen>();
        rig.toDirectory();
        QTRY_COMPARE(rig.list("contactList")->state(), ui::RecordListView::State::records);
        rig.choose("contactList", 0);
        QTest::mouseClick(rig.child<QPushButton>("editContact"), Qt::LeftButton);
        QTRY_VERIFY(rig.maybeChild<QDialog>("contactDialog"));
        QCOMPARE(rig.child<QComboBox>("contactCategory")->currentText(), QStringLiteral("Landlord"));
        QCOMPARE(rig.child<QComboBox>("contactCategory")->count(), 7);
        shot(rig.maybeChild<QDialog>("contactDialog"), "diary-4-contact-dialog");
        QTest::mouseClick(rig.child<QPushButton>("saveContact"), Qt::LeftButton);
        QTRY_COMPARE(rig.server.countOf("PUT", "/contacts/c1"), 1);
        QCOMPARE(rig.server.requestsTo("PUT", "/contacts/c1")[0].body,
                 std::string(R"({"name":"ama Owusu","phone":"+233 24 123 4567","altPhone":"","email":"",)"
                             R"("company":"Owusu Ltd","role":"","address":"","notes":"","category":"Landlord"})"));
        QTRY_VERIFY(!rig.maybeChild<QDialog>("contactDialog"));
    }

    // A failed save keeps the dialog with what was typed and the message.
    void aFailedSaveKeepsTheDialog()
    {
        Rig rig;
        rig.server.reply("GET", "/diary", Reply::json("[]"));
        rig.server.reply("GET", "/contacts", Reply::json("[]"));
        rig.server.reply("POST", "/contacts", Reply::json(R"({"error":"A contact needs a name."})", 400));
        rig.open<diary::DiaryScreen>();
        rig.toDirectory();
        QTRY_COMPARE(rig.list("contactList")->state(), ui::RecordListView::State::empty);
        QTest::mouseClick(rig.child<QPushButton>("addContact"), Qt::LeftButton);
        QTRY_VERIFY(rig.maybeChild<QDialog>("contactDialog"));
        QTest::keyClicks(rig.child<QLineEdit>("contactName"), QStringLiteral("Yaw"));
        QTest::keyClicks(rig.child<QLineEdit>("contactPhone"), QStringLiteral("050"));
        QTest::mouseClick(rig.child<QPushButton>("saveContact"), Qt::LeftButton);
        QTRY_COMPARE(rig.child<QLabel>("dialogFailure")->text(), QStringLiteral("A contact needs a name."));
        QCOMPARE(rig.child<QLineEdit>("contactPhone")->text(), QStringLiteral("050"));
    }

    // The slower answer to the older search is dropped.
    void theNewestSearchWins()
    {
        Rig rig;
        rig.server.reply("GET", "/diary", Reply::json("[]"));
        rig.server.route("GET", "/contacts", [](const RecordedRequest &r) {
            if (r.param("q") == "old")
                return Reply::json(R"([{"id":"1","name":"Old answer"}])").delayed(600);
            return Reply::json(R"([{"id":"2","name":"New answer"}])");
        });
        rig.open<diary::DiaryScreen>();
        rig.toDirectory();
        QTRY_COMPARE(rig.server.countOf("GET", "/contacts"), 1);
        auto *search = rig.child<QLineEdit>("contactSearch");
        QTest::keyClicks(search, QStringLiteral("old"));
        QTest::keyClick(search, Qt::Key_Return);
        search->clear();
        QTest::keyClicks(search, QStringLiteral("new"));
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(rig.server.countOf("GET", "/contacts"), 3);
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QCOMPARE(rig.column("contactList", 1), QStringList({"New answer"}));
    }

    void closedWhileItsReadHangs()
    {
        Rig rig;
        rig.server.reply("GET", "/diary", Reply::hang());
        rig.open<diary::DiaryScreen>();
        QTRY_COMPARE(rig.server.countOf("GET", "/diary"), 1);
        rig.closeTop();
        test::spin(100);
        QCOMPARE(rig.server.requests().size(), size_t(1));
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
    }
};

QTEST_MAIN(TestDiaryScreen)
#include "tst_diary_screen.moc"
