// The activity log against the in-process stand-in: rows with and without
// role and time, the action filter ("All actions" drops the parameter), the
// search submitted with Enter and trimmed, the kinds of action read once
// (again only while the service had none), the empty and failed states,
// the newest of two overlapping loads winning, the rows of a long answer
// shown as they arrive, the page reached through its route, and the page
// closed while its request hangs.
#include "features/settings/activity_log/activity_log_screen.h"
#include "features/settings/settings_routes.h"

#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/audit_route_types.h"
#include "shared/ui/record_list_view.h"

#include "screen_rig.h"
#include "task_wait.h"
#include "zone_runs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <atomic>

using namespace tandivo;
using namespace tandivo::test;
using settings::AuditScreen;

namespace {

// Three rows for three cases: the first has a role and a readable time, the second has neither,
// and the third has a role but a createdAt of "soon", which is no time. The tests use the first
// row's summary and the second column of all three.
const std::string kEntries =
    R"([{"action":"price.override","summary":"Sold Milo at 20.00 instead of 25.00","userName":"Ama",)"
    R"("role":"ADMIN","createdAt":"2026-03-05T14:05:00Z"},)"
    R"({"action":"shift.close","summary":"Closed the till","userName":"Kojo"},)"
    R"({"action":"sale.refund","summary":"Refund of INV-7","userName":"Kojo","role":"CASHIER","createdAt":"soon"}])";
// One count is a number and the other a string; both must show alike in the action filter, as
// "price.override (12)" and "sale.refund (3)".
const std::string kKinds = R"([{"action":"price.override","count":12},{"action":"sale.refund","count":"3"}])";

struct LogRig : ScreenRig
{
    // The token and the user's details are stored first, and the restore is waited for, so that
    // the user is signed in before a screen opens. The plain widget takes the bottom place of the
    // navigator, so the log opens over a page and closing it leaves a depth of 1.
    LogRig()
    {
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("role"), QStringLiteral("ADMIN"));
        wait(session.restore());
        navigator.push(new QWidget);
    }
    // Hung replies are released first, because a request still held by the server would keep the
    // unfinished count above zero until the 10 s run out. This body runs before the inherited
    // server and client are destroyed, so no request outlives them.
    ~LogRig()
    {
        server.releaseHung();
        QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000);
    }

    ui::RecordListView *list() const { return child<ui::RecordListView>("auditList"); }
    // The load ended: its rows, then its kinds, are in (or it failed).
    bool settled() const
    {
        // This asks the screen whether it is loading and returns as soon as it is not, so right
        // after a click it may still answer for the load before. The tests that start a second
        // load therefore wait for its request to be counted first. It gives false after 5 s, or
        // when another page is on top.
        return QTest::qWaitFor(
            [this] {
                auto *screen = qobject_cast<AuditScreen *>(navigator.top());
                return screen && !screen->loading();
            },
            5000);
    }
    // Reads the text from the table's model, not from what is painted, so a row need not be
    // scrolled into view. Column 0 holds the summary, column 1 the line with user, role, time and
    // action.
    QString cell(int row, int column) const
    {
        QAbstractItemModel *m = list()->table()->model();
        return m->data(m->index(row, column)).toString();
    }
    QComboBox *actions() const { return child<QComboBox>("auditAction"); }
    // Setting the index from code does not make a combo box emit activated(), which Qt keeps for a
    // choice by the user, so the signal is emitted by hand after the index has changed.
    void pick(int index) const
    {
        actions()->setCurrentIndex(index);
        Q_EMIT actions()->activated(index);
    }
    // The field is emptied before typing, so text left by an earlier step is not joined to the new
    // one. The Return key at the end is what submits the search.
    void search(const QString &text) const
    {
        QLineEdit *field = child<QLineEdit>("auditSearch");
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // "action=...&search=..." of each GET "/audit", in order; "-" for none.
    QStringList queries() const
    {
        // Each request gives one entry, even without parameters, so the size of the list is also
        // the number of loads so far. Choosing "sale.refund" adds "action=sale.refund"; the first
        // load adds "-".
        QStringList out;
        for (const RecordedRequest &r : server.requestsTo("GET", "/audit")) {
            QStringList parts;
            for (const auto &[key, value] : r.params)
                parts << QString::fromStdString(key + "=" + value);
            out << (parts.isEmpty() ? QStringLiteral("-") : parts.join(QLatin1Char('&')));
        }
        return out;
    }
    // Hidden labels are left out, because a label can exist with its text while the state it
    // belongs to is not shown. A message found here is one the user can see.
    QString shownTexts() const
    {
        QStringList out;
        for (QLabel *l : navigator.top()->findChildren<QLabel *>())
            if (l->isVisible() && !l->text().isEmpty())
                out << l->text();
        return out.join(QLatin1Char('|'));
    }
};

} // namespace

class TestActivityLogScreen : public QObject
{
    Q_OBJECT
public:
    // The zone only decides which hour the time test expects: 15 for Europe/Berlin and 14 for
    // every other name, so a further zone would have to agree with UTC on that date.
    explicit TestActivityLogScreen(QString zone) : m_berlin(zone == QStringLiteral("Europe/Berlin")) {}

private:
    bool m_berlin;

private Q_SLOTS:
    void rowsWithAndWithoutRoleAndTime()
    {
        LogRig rig;
        rig.server.reply("GET", "/audit", Reply::json(kEntries));
        rig.server.reply("GET", "/audit/actions", Reply::json(kKinds));
        rig.open<AuditScreen>();
        QVERIFY(rig.settled());
        QCOMPARE(rig.list()->state(), ui::RecordListView::State::records);
        QCOMPARE(rig.cell(0, 0), QStringLiteral("Sold Milo at 20.00 instead of 25.00"));
        // The entry's 14:05 UTC is 15:05 in Berlin, since on 5 March summer time has not begun and
        // the offset is one hour. The minutes and the date are the same in both zones.
        QCOMPARE(rig.cell(0, 1),
                 QStringLiteral("Ama (ADMIN)  \u00b7  5 Mar 2026, %1:05  \u00b7  price.override")
                     .arg(m_berlin ? 15 : 14));
        // A missing part takes its separator or brackets with it: no "()" without a role, and no
        // empty place between the dots without a time. The third row shows that a time that cannot
        // be read counts as none.
        QCOMPARE(rig.cell(1, 1), QStringLiteral("Kojo  \u00b7  shift.close"));
        QCOMPARE(rig.cell(2, 1), QStringLiteral("Kojo (CASHIER)  \u00b7  sale.refund"));
        // The kinds come beside the rows, not before them.
        QTRY_COMPARE(rig.actions()->count(), 3);
        QStringList items;
        for (int i = 0; i < rig.actions()->count(); ++i)
            items << rig.actions()->itemText(i);
        QCOMPARE(items, QStringList({"All actions", "price.override (12)", "sale.refund (3)"}));
        QCOMPARE(rig.actions()->currentText(), QStringLiteral("All actions"));
        QCOMPARE(rig.queries(), QStringList({"-"}));
    }

    // Choosing an action then "All actions" sends "action" once and then
    // not; a search counts once submitted, trimmed; the kinds are read once.
    void filterAndSearch()
    {
        LogRig rig;
        rig.server.reply("GET", "/audit", Reply::json(kEntries));
        rig.server.reply("GET", "/audit/actions", Reply::json(kKinds));
        rig.open<AuditScreen>();
        QVERIFY(rig.settled());
        // Index 0 is "All actions" and the kinds follow in the order of the answer, so 2 is
        // "sale.refund".
        rig.pick(2);
        // The count is awaited before settled(), which could otherwise return at once for the load
        // that had already ended.
        QTRY_COMPARE(rig.queries().size(), 2);
        QVERIFY(rig.settled());
        rig.pick(0);
        QTRY_COMPARE(rig.queries().size(), 3);
        QVERIFY(rig.settled());

        QTest::keyClicks(rig.child<QLineEdit>("auditSearch"), QStringLiteral("refund"));
        QTest::qWait(50);
        QCOMPARE(rig.queries().size(), 3); // typing alone sends nothing
        rig.search(QStringLiteral("  INV-7 "));
        QTRY_COMPARE(rig.queries().size(), 4);
        QVERIFY(rig.settled());
        // Spaces alone trim to nothing, and the parameter is then dropped rather than sent empty,
        // which gives the last "-" in the list below.
        rig.search(QStringLiteral("   "));
        QTRY_COMPARE(rig.queries().size(), 5);
        QVERIFY(rig.settled());
        QCOMPARE(rig.queries(), QStringList({"-", "action=sale.refund", "-", "search=INV-7", "-"}));
        // Five loads of the entries, but one request for the kinds: once the service has named
        // some, neither a filter nor a search asks for them again.
        QCOMPARE(rig.server.countOf("GET", "/audit/actions"), 1);
        QCOMPARE(rig.actions()->count(), 3);
    }

    void kindsAskedAgainWhileThereWereNone()
    {
        LogRig rig;
        rig.server.reply("GET", "/audit", Reply::json("[]"));
        rig.server.reply("GET", "/audit/actions", Reply::json("[]"));
        rig.open<AuditScreen>();
        QVERIFY(rig.settled());
        QCOMPARE(rig.list()->state(), ui::RecordListView::State::empty);
        QVERIFY(rig.shownTexts().contains(QStringLiteral("Nothing recorded yet")));
        QVERIFY(rig.shownTexts().contains(QStringLiteral(
            "Price overrides, refunds, till shifts and permission changes appear here as they happen.")));
        // The first answer named no kinds, so the refresh must ask again. From here on the service
        // has two.
        rig.server.reply("GET", "/audit/actions", Reply::json(kKinds));
        rig.child<QToolButton>("refreshLog")->click();
        QTRY_COMPARE(rig.server.countOf("GET", "/audit/actions"), 2);
        QTRY_COMPARE(rig.actions()->count(), 3);
        // An empty answer under a filter is still "Nothing recorded yet".
        rig.pick(1);
        // This is the third load of the entries, after the opening and the refresh. The kinds stay
        // at two requests, since the second one brought some.
        QTRY_COMPARE(rig.queries().size(), 3);
        QVERIFY(rig.settled());
        QCOMPARE(rig.list()->state(), ui::RecordListView::State::empty);
        QCOMPARE(rig.server.countOf("GET", "/audit/actions"), 2);
    }

    void failedLoads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        QTest::newRow("the entries refused") << "/audit"
                                             << "You do not have permission to do that.";
        QTest::newRow("the kinds refused") << "/audit/actions"
                                           << "You do not have permission to do that.";
        // "drop" is no path but a mark for the test body, which then closes the line on the
        // entries instead of answering 403.
        QTest::newRow("the entries unanswered") << "drop"
                                                << "No connection to the server.";
    }
    void failedLoads()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        LogRig rig;
        // Both paths get a good answer first, and the one under test is then replaced, so that
        // only one request fails in each row of the data.
        rig.server.reply("GET", "/audit", Reply::json(kEntries));
        rig.server.reply("GET", "/audit/actions", Reply::json(kKinds));
        if (path == "drop")
            rig.server.reply("GET", "/audit", Reply::drop());
        else
            rig.server.reply("GET", path.toStdString(), Reply::json("{}", 403));
        rig.open<AuditScreen>();
        // Refused kinds fail the log even after its rows came.
        QTRY_VERIFY(rig.list()->state() == ui::RecordListView::State::failed ||
                    rig.list()->state() == ui::RecordListView::State::offline);
        // The two requests may end in either order. The pause gives a late good answer time to
        // arrive, and the check after it shows that it did not turn the failure back into rows.
        QTest::qWait(50);
        QVERIFY(rig.list()->state() == ui::RecordListView::State::failed ||
                rig.list()->state() == ui::RecordListView::State::offline);
        QVERIFY(rig.shownTexts().contains(QStringLiteral("Could not load")));
        QVERIFY(rig.shownTexts().contains(message));
        // Both paths answer well again, whichever had failed, so the button must bring back the
        // rows and the kinds together.
        rig.server.reply("GET", "/audit", Reply::json(kEntries));
        rig.server.reply("GET", "/audit/actions", Reply::json(kKinds));
        QTest::mouseClick(rig.child<QPushButton>("emptyStateAction"), Qt::LeftButton);
        QTRY_COMPARE(rig.list()->state(), ui::RecordListView::State::records);
        QTRY_COMPARE(rig.actions()->count(), 3);
    }

    // A slow answer to an older filter arrives after the newer one: the
    // newer stays.
    void theNewestLoadWins()
    {
        LogRig rig;
        // The counter is shared with the handler the server keeps, which counts every request for
        // the entries: 1 is the opening load, 2 the first choice and 3 the second.
        auto calls = std::make_shared<std::atomic<int>>(0);
        rig.server.route("GET", "/audit", [calls](const RecordedRequest &r) {
            const int n = ++*calls;
            if (n == 2) // the older filter: slow
                return Reply::json(R"([{"action":"price.override","summary":"old","userName":"A"}])")
                    .delayed(600);
            if (r.param("action") == "sale.refund")
                return Reply::json(R"([{"action":"sale.refund","summary":"new","userName":"B"}])");
            return Reply::json(kEntries);
        });
        rig.server.reply("GET", "/audit/actions", Reply::json(kKinds));
        rig.open<AuditScreen>();
        QVERIFY(rig.settled());
        rig.pick(1);
        // The first choice must have reached the server before the second is made, since the
        // handler goes by the order of arrival when it picks the answer to delay.
        QTRY_COMPARE(rig.queries().size(), 2);
        rig.pick(2);
        QTRY_COMPARE(rig.queries().size(), 3);
        QTRY_COMPARE(rig.list()->state(), ui::RecordListView::State::records);
        // The state above may still be that of the opening load, which also showed records, so the
        // text of the row is what tells that the newest answer is in.
        QTRY_COMPARE(rig.cell(0, 0), QStringLiteral("new"));
        QTRY_COMPARE(rig.client.unfinished(), 0);
        QTest::qWait(100); // the older answer is read into entries after its request ended
        QCOMPARE(rig.cell(0, 0), QStringLiteral("new"));
        // One row means that the newest answer replaced the three opening rows, and that the late
        // one was not added to it.
        QCOMPARE(rig.list()->table()->model()->rowCount(), 1);
    }

    // A long answer on a slow line: its first rows show while the rest are
    // still on their way, and every row is there once it ended.
    void rowsShowAsTheyArrive()
    {
        LogRig rig;
        std::string body = "[";
        for (int i = 0; i < 2000; ++i)
            body += std::string(i ? "," : "") + "{\"action\":\"sale.refund\",\"summary\":\"Refund " +
                    std::to_string(i) + "\",\"userName\":\"Kojo\"}";
        body += "]";
        // An entry is about 66 bytes, so the body is about 130 KB and roughly a thousand rows lie
        // before the half-way point.
        const size_t half = body.size() / 2;
        rig.server.reply("GET", "/audit", Reply::slowly(body, 16 * 1024, 0, half, 1500));
        rig.server.reply("GET", "/audit/actions", Reply::json(kKinds));
        rig.open<AuditScreen>();
        // The limit of 1200 ms is shorter than the silence of 1500 ms, so the state can only come
        // from rows in the first half.
        QTRY_COMPARE_WITH_TIMEOUT(rig.list()->state(), ui::RecordListView::State::records, 1200);
        QCOMPARE(rig.cell(0, 0), QStringLiteral("Refund 0"));
        // The line is silent half-way for 1.5 s: these rows came before the end.
        QVERIFY(rig.list()->table()->model()->rowCount() < 2000);
        QTRY_COMPARE_WITH_TIMEOUT(rig.list()->table()->model()->rowCount(), 2000, 5000);
        QCOMPARE(rig.cell(1999, 0), QStringLiteral("Refund 1999"));
        QCOMPARE(rig.list()->state(), ui::RecordListView::State::records);
    }

    void openedThroughItsRoute()
    {
        LogRig rig;
        // The routes must be registered before one is opened. The page then comes from the route
        // instead of being made by the test, and it loads by itself as in the other tests.
        settings::registerSettingsRoutes(rig.routes());
        rig.server.reply("GET", "/audit", Reply::json(kEntries));
        rig.server.reply("GET", "/audit/actions", Reply::json(kKinds));
        QWidget *from = rig.navigator.top();
        openRoute(from, rig.scope, ActivityLogRoute{});
        QTRY_VERIFY(qobject_cast<AuditScreen *>(rig.navigator.top()));
        QVERIFY(rig.settled());
        QCOMPARE(rig.list()->state(), ui::RecordListView::State::records);
    }

    void closedWhileItsRequestHangs_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("the entries") << "/audit";
        QTest::newRow("the kinds") << "/audit/actions";
    }
    void closedWhileItsRequestHangs()
    {
        QFETCH(QString, path);
        LogRig rig;
        rig.server.reply("GET", "/audit", Reply::json(kEntries));
        rig.server.reply("GET", "/audit/actions", Reply::json(kKinds));
        // The later reply replaces the good one for this path only, so the other request can still
        // end normally.
        rig.server.reply("GET", path.toStdString(), Reply::hang());
        rig.open<AuditScreen>();
        QTRY_COMPARE(rig.server.countOf("GET", path.toStdString()), 1);
        // The number is taken after the hanging request has arrived and before the page is closed,
        // so the loop below looks only at what came after the closing.
        const size_t sent = rig.server.requests().size();
        rig.closeTop();
        QTest::qWait(50);
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // Nothing new is asked (Qt itself may send a dropped GET once more).
        const std::vector<RecordedRequest> all = rig.server.requests();
        for (size_t i = sent; i < all.size(); ++i)
            QCOMPARE(all[i].path, path.toStdString());
        QCOMPARE(rig.navigator.depth(), 1);
    }
};

// QTEST_MAIN would build the test object without arguments, but this class needs the zone, so the
// runner builds it for each one. The application object must exist first because the tests make
// widgets.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    return tandivo::test::runInEachZone<TestActivityLogScreen>(argc, argv);
}
#include "tst_activity_log_screen.moc"
