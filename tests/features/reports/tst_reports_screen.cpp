// The reports screen against the in-process stand-in: the catalogue and the
// layout either side of the width at which the list goes into a drawer, an
// unknown report id, the entries with pages of their own and the way back;
// what each action loads, as the requests the service saw; an old period's
// slow answer arriving last; failures, a branch or customer of the wrong
// kind, the customer list read streamed; closed while a request hangs.
#include "features/reports/catalogue/catalogue_drawer.h"
#include "features/reports/catalogue/catalogue_list.h"
#include "features/reports/loading/reports_state.h"
#include "features/reports/reports_screen.h"
#include "features/reports/summary/daily_summary_screen.h"
#include "features/reports/views/report_view.h"
#include "features/reports/views/summary_box.h"

#include "shared/navigation/routes/audit_route_types.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/block_table.h"
#include "shared/ui/theme.h"

#include "signed_in_rig.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <atomic>
#include <functional>

using namespace tandivo;
using namespace tandivo::reports;
using namespace tandivo::test;

namespace {

// Three products of 10.4 each add up to the total of 31.2, which the summary shows as "GHS 31".
// Only Rice carries a profit, so rows with and without that field are both read.
const char *kAnalytics = R"({"sales":{"totalRevenue":31.2,"orderCount":3,
  "topProducts":[{"name":"Rice","qty":1,"revenue":10.4,"profit":2},{"name":"Oil","qty":1,"revenue":10.4},
                 {"name":"Salt","qty":1,"revenue":10.4}],
  "bySalesperson":[{"name":"Ama","orders":3,"revenue":31.2}]},
  "payments":{},"stock":{},"purchases":{},"debtors":{}})";

// The smallest answer that still gives a table row: one product, quantity 1, revenue 5, no profit.
// The name is put in without escaping, so it must not contain a double quote or a backslash; an
// apostrophe is fine.
std::string analyticsWith(const char *product)
{
    return std::string("{\"sales\":{\"topProducts\":[{\"name\":\"") + product +
           "\",\"qty\":1,\"revenue\":5}]}}";
}

// Sets an answer for the paths that the reports read, so that a test only replaces the one it is
// about, before opening the screen or before the action that asks again.
struct ReportsRig : SignedInRig
{
    ReportsRig()
    {
        // All expected periods follow from this moment: kMonth, kToday and kWeek below end at
        // 10:00 on 15 March 2024, and changing it means changing them too.
        clock.fixed = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
        server.reply("GET", "/settings", Reply::json(R"({"currency":"GHS"})"));
        server.reply(
            "GET", "/branches",
            Reply::json(
                R"([{"id":"b1","name":"Accra","code":"ACC"},{"id":"b2","name":"Kumasi","code":"KSI"}])"));
        server.reply("GET", "/customers", Reply::json(R"([{"id":"c1","name":"Kofi","phone":"0244"}])"));
        // The second id is a number where the first is text. Both forms have to be accepted, and
        // the number must come out as "7" in the cashierId and staffId queries.
        server.reply("GET", "/users", Reply::json(R"([{"id":"u1","name":"Ama"},{"id":7,"name":"Esi"}])"));
        server.reply("GET", "/reports/analytics", Reply::json(kAnalytics));
        server.reply("GET", "/reports/invoices", Reply::json(R"({"invoices":[],"totals":{}})"));
        server.reply("GET", "/reports/sales-payments", Reply::json(R"({"payments":[]})"));
        server.reply("GET", "/stock/batches", Reply::json("[]"));
        server.reply("GET", "/reports/integrity", Reply::json(R"({"findings":[]})"));
        server.reply("GET", "/reports/receivables-aging", Reply::json(R"({"rows":[]})"));
        // The settings are read while the rig is built, so a test that takes requestCount()
        // afterwards starts with this load already behind it.
        wait(scope.settings().load());
        navigator.resize(1366, 768);
    }

    // Without an id the screen opens on "sales_summary". The call returns only when that report is
    // settled, so it cannot be used while an answer hangs; closedWhileItsRequestHangs() opens the
    // screen itself for that reason.
    ReportsScreen *openReports(std::optional<QString> id = std::nullopt)
    {
        ReportsScreen *screen = open<ReportsScreen>(std::move(id));
        settle(screen);
        return screen;
    }
    // Every load ended and the report is shown.
    void settle(ReportsScreen *screen)
    {
        // The loading flag alone is not enough, because the report is built after its data has
        // come. failures() also passes through here, so the condition has to come true with the
        // failure panel on show as well.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->state().isLoading() && screen->isReportShown(), 10000);
    }
    // The tests tell the states of the screen apart by the object name of this page:
    // "reportsLoading", "reportsFailed", "reportPage" or "aiPanel".
    QWidget *page() const { return child<QStackedWidget>("reportPages")->currentWidget(); }
    QString title() const { return child<QLabel>("appBarTitle")->text(); }
    void click(const char *name) { child<QAbstractButton>(name)->click(); }
    // Goes through the row of the catalogue as a user would, so it also covers what a click does
    // beyond changing the state, such as closing the drawer or opening a page of its own.
    void pick(const QString &id)
    {
        child<CatalogueRow>(qPrintable(QStringLiteral("reportEntry_") + id))->click();
    }

    // The requests since `from` as "GET /path?query" with the query decoded,
    // the reads of "/settings" left out.
    QStringList requestsSince(size_t from) const
    {
        // `from` is an index into the server's record, normally a requestCount() taken earlier.
        // The order of arrival is kept, and the tests compare it as part of the result.
        QStringList out;
        const std::vector<RecordedRequest> all = server.requests();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].path == "/settings")
                continue;
            QString line = QString::fromStdString(all[i].method + ' ' + all[i].path);
            // Decoding lets the expected lists be written in plain characters, with ":" in the
            // times and "," in "types=INVOICE,LAYBY,REFUND", whichever way the client encoded
            // them.
            const QString query =
                QUrlQuery(QString::fromStdString(all[i].rawQuery)).toString(QUrl::FullyDecoded);
            // A request without a query gets no "?", so it reads "GET /branches", while one with a
            // query reads "GET /stock/batches?days=90".
            if (!query.isEmpty())
                line += u'?' + query;
            out << line;
        }
        return out;
    }
    size_t requestCount() const { return server.requests().size(); }
    QStringList tableRows(int index) const
    {
        // qPrintable() points into a temporary that lives to the end of the full expression, so it
        // may be passed straight to child() but not stored for later.
        auto *t = child<ui::BlockTable>(qPrintable(QStringLiteral("reportTable_") + QString::number(index)));
        // The "test::" is needed: inside this class the plain name finds the member function,
        // which hides the free function.
        return test::tableRows(t->view());
    }
};

// From midnight on the first of the month up to the clock's time, not to the end of the day.
const QString kMonth = QStringLiteral("from=2024-03-01T00:00:00.000&to=2024-03-15T10:00:00.000");
const QString kToday = QStringLiteral("from=2024-03-15T00:00:00.000&to=2024-03-15T10:00:00.000");
// Seven days back to the minute, so it begins at 10:00 on 8 March and not at midnight as the other
// two periods do.
const QString kWeek = QStringLiteral("from=2024-03-08T10:00:00.000&to=2024-03-15T10:00:00.000");

// One row of what an action loads: where the screen opens, what is done, what is asked.
struct Steps
{
    // No value opens the screen without an id, which is how the default report is reached.
    std::optional<QString> openOn;
    // Runs after the opening report has settled. It has to settle the screen itself between steps
    // whose loads must not overlap; whatever its last step starts is waited for by the test.
    std::function<void(ReportsRig &, ReportsScreen *)> act;
};

} // namespace

// QTest columns carry their values in a QVariant, which needs these types declared. The macro
// specialises a template of Qt's, so it has to stand outside the namespaces.
Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(tandivo::test::Reply)

class TestReportsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void catalogueAndLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("inDrawer");
        QTest::newRow("wide window") << 1366 << false;
        // The limit itself counts as wide: 760 keeps the list beside the report and 759 puts it in
        // the drawer.
        QTest::newRow("at the breakpoint") << 760 << false;
        QTest::newRow("one narrower") << 759 << true;
        QTest::newRow("narrow window") << 700 << true;
    }
    void catalogueAndLayout()
    {
        QFETCH(int, width);
        QFETCH(bool, inDrawer);
        ReportsRig rig;
        // Resized before the screen is opened, so the first layout is already made for this width.
        rig.navigator.resize(width, 768);
        ReportsScreen *screen = rig.openReports();
        QCOMPARE(rig.title(), QStringLiteral("Sales Summary"));
        QCOMPARE(screen->isCatalogueInDrawer(), inDrawer);
        // isVisibleTo() asks whether the button would show if the screen did, so the answer is
        // about the layout and not about the window.
        QCOMPARE(rig.child<QToolButton>("reportsMenu")->isVisibleTo(screen), inDrawer);
        auto *list = rig.child<CatalogueList>("reportCatalogue");
        // The headings in their order on the screen, each group once; the same list is expected at
        // every width.
        QCOMPARE(list->headings(),
                 (QStringList{"TODAY", "AI", "SALES", "PAYMENTS", "STOCK", "PURCHASES", "DEBTORS"}));
        QVERIFY(list->row(QStringLiteral("sales_summary"))->isCurrent());
        QCOMPARE(rig.page()->objectName(), QStringLiteral("reportPage"));
        QCOMPARE(rig.child<SummaryBox>("reportSummary_0")->lines().at(0),
                 std::make_pair(QStringLiteral("Revenue (incl. tax)"), QStringLiteral("GHS 31")));
        // The period is written out from the clock's date, 1 to 15 March, and "All locations"
        // stands there because no branch has been chosen.
        QCOMPARE(rig.child<QLabel>("reportRange")->text(),
                 QStringLiteral("This month (1 Mar 2024 \u2013 15 Mar 2024) \u00b7 All locations"));
        if (!inDrawer)
            return;
        // In the drawer: opened from the menu, closed by a pick.
        CatalogueDrawer *drawer = screen->drawer();
        QVERIFY(!drawer->isOpen());
        rig.click("reportsMenu");
        QVERIFY(drawer->isOpen());
        // One and the same list widget is moved into the drawer rather than a second one made,
        // which is why the pointer found above still serves here and after the window is widened.
        QVERIFY(drawer->isAncestorOf(list));
        rig.pick(QStringLiteral("product_sales"));
        // The drawer closes and the title changes within the click, before the report picked has
        // been built; the settle comes afterwards.
        QVERIFY(!drawer->isOpen());
        QCOMPARE(rig.title(), QStringLiteral("Product Sales"));
        rig.settle(screen);
        // Escape closes it without a pick; the page stays.
        rig.click("reportsMenu");
        QTest::keyClick(drawer, Qt::Key_Escape);
        QVERIFY(!drawer->isOpen());
        // Escape must be used up by the drawer. If it went on to the navigator, the whole screen
        // could be closed with it.
        QCOMPARE(rig.navigator.top(), screen);
        // Wide again: the list stands beside the report.
        rig.navigator.resize(1000, 768);
        // The change of layout is waited for, as it need not happen within the resize call.
        QTRY_VERIFY(!screen->isCatalogueInDrawer());
        QVERIFY(!drawer->isAncestorOf(list));
    }

    void anUnknownReport()
    {
        ReportsRig rig;
        ReportsScreen *screen = rig.openReports(QStringLiteral("no_such_report"));
        QCOMPARE(rig.title(), QStringLiteral("AI Assistant"));
        auto *list = rig.child<CatalogueList>("reportCatalogue");
        // The title falls back to the assistant's name, but no entry may be marked for it: the
        // page on show is the ordinary report page with its filter bar and the "no data" label.
        QVERIFY(!list->row(QStringLiteral("ai_assistant"))->isCurrent());
        QCOMPARE(rig.page()->objectName(), QStringLiteral("reportPage"));
        QVERIFY(rig.child<QWidget>("reportFilterBar")->isVisible());
        QVERIFY(rig.child<QLabel>("reportNoData")->isVisibleTo(screen));
        // The AI assistant's own entry shows its panel, whatever is loading.
        rig.server.reply("GET", "/reports/analytics", Reply::hang());
        // The refresh now waits for an answer that does not come, so the screen is loading when
        // the entry is picked. The panel has to show all the same, as it needs none of that data.
        rig.click("refreshReports");
        rig.pick(QStringLiteral("ai_assistant"));
        QCOMPARE(rig.page()->objectName(), QStringLiteral("aiPanel"));
        // No settle here: the load cannot end while its request hangs, and waiting for it would
        // only run into the timeout.
        rig.closeTop();
    }

    void pagesOfTheirOwn()
    {
        ReportsRig rig;
        // The rig's routes get a plain page for the activity log, so the test can tell that the
        // entry leads there without needing the real screen.
        rig.routes().addRoute<ActivityLogRoute>([](AppScope &, const ActivityLogRoute &) {
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("activityLogPage"));
            return page;
        });
        ReportsScreen *screen = rig.openReports(QStringLiteral("product_sales"));
        // Counted after the opening, so the comparison at the end covers just the two visits and
        // the ways back.
        const size_t before = rig.requestCount();
        rig.pick(QStringLiteral("activity_log"));
        QCOMPARE(rig.navigator.top()->objectName(), QStringLiteral("activityLogPage"));
        rig.navigator.pop();
        // The screen may come back to the top a little after pop(), so this is waited for instead
        // of compared at once.
        QTRY_COMPARE(rig.navigator.top(), screen);
        // An entry that opens a page over the screen does not become the current report: title,
        // marked row and report id all stay with "product_sales".
        QCOMPARE(rig.title(), QStringLiteral("Product Sales"));
        QVERIFY(
            rig.child<CatalogueList>("reportCatalogue")->row(QStringLiteral("product_sales"))->isCurrent());
        rig.pick(QStringLiteral("daily_summary"));
        auto *summary = qobject_cast<DailySummaryScreen *>(rig.navigator.top());
        QVERIFY(summary);
        QTRY_VERIFY(!summary->isLoading());
        rig.navigator.pop();
        QTRY_COMPARE(rig.navigator.top(), screen);
        QCOMPARE(screen->state().reportId(), QStringLiteral("product_sales"));
        // The summary's own read, nothing of the reports.
        QCOMPARE(rig.requestsSince(before), QStringList{QStringLiteral("GET /reports/daily-summary")});
    }

    // The lists hold every request from the opening on, in order, except those for "/settings". A
    // read too many fails the row just as a missing one does, so these rows pin down what is kept
    // and reused.
    void whatEachActionLoads_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("requests");
        const auto none = [](ReportsRig &, ReportsScreen *) {};
        QTest::newRow("opening") << Steps{std::nullopt, none}
                                 << QStringList{"GET /branches", "GET /reports/analytics?" + kMonth};
        // The expiry report has an answer of its own, read in addition to the analytics, with a
        // window of 90 days unless another is chosen.
        QTest::newRow("opening on expiring")
            << Steps{QStringLiteral("expiring"), none}
            << QStringList{"GET /branches", "GET /reports/analytics?" + kMonth, "GET /stock/batches?days=90"};
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it. Index 2 is the second branch, b2, after the entry for all
        // locations. Each change asks for the batches again and leaves the analytics alone, and
        // the 180 days stay in force when the location changes.
        QTest::newRow("an expiry window, then a location")
            << Steps{QStringLiteral("expiring"),
                     [](ReportsRig &rig, ReportsScreen *s) {
                         rig.click("reportExpiry_180");
                         rig.settle(s);
                         QComboBox *location = rig.child<QComboBox>("reportLocation");
                         location->setCurrentIndex(2);
                         Q_EMIT location->activated(2);
                     }}
            << QStringList{"GET /branches", "GET /reports/analytics?" + kMonth, "GET /stock/batches?days=90",
                           "GET /stock/batches?days=180", "GET /stock/batches?days=180&branchId=b2"};
        // The first switch to Detailed loads the analytics again together with the invoices of
        // three types. Going to Summary and back adds nothing, as the answer for the same period
        // is still held.
        QTest::newRow("Detailed twice on Sales by Salesperson")
            << Steps{QStringLiteral("salesperson"),
                     [](ReportsRig &rig, ReportsScreen *s) {
                         rig.click("reportDetail_detailed");
                         rig.settle(s);
                         rig.click("reportDetail_summary");
                         rig.click("reportDetail_detailed");
                     }}
            << QStringList{"GET /branches", "GET /reports/analytics?" + kMonth,
                           "GET /reports/analytics?" + kMonth,
                           "GET /reports/invoices?" + kMonth + "&types=INVOICE,LAYBY,REFUND"};
        // The first visit reads customers, users and invoices. Product Sales is made from the
        // analytics already there, and the second visit reuses all of it, so no request appears
        // twice.
        QTest::newRow("a report of its own picked twice")
            << Steps{std::nullopt,
                     [](ReportsRig &rig, ReportsScreen *s) {
                         rig.pick(QStringLiteral("invoices"));
                         rig.settle(s);
                         rig.pick(QStringLiteral("product_sales"));
                         rig.pick(QStringLiteral("invoices"));
                     }}
            << QStringList{"GET /branches", "GET /reports/analytics?" + kMonth, "GET /customers",
                           "GET /users", "GET /reports/invoices?" + kMonth};
        // A shop user may not be allowed to read the users. That refusal must only hide the
        // cashier filter: the reads after it still go out and the report page is shown. The test
        // below sets the 403 for this row by its name.
        QTest::newRow("a refused /users")
            << Steps{QStringLiteral("invoices"),
                     [](ReportsRig &rig, ReportsScreen *s) {
                         QVERIFY(!rig.child<QWidget>("reportCashier")->isVisibleTo(s));
                         QCOMPARE(rig.page()->objectName(), QStringLiteral("reportPage"));
                     }}
            << QStringList{"GET /branches", "GET /customers", "GET /users",
                           "GET /reports/analytics?" + kMonth, "GET /reports/invoices?" + kMonth};
        // Index 2 is Esi, whose id is 7. The choice is kept when the report changes, but goes out
        // under another name: "cashierId" for the invoices and "staffId" for the payments.
        QTest::newRow("a cashier, then the payments")
            << Steps{QStringLiteral("invoices"),
                     [](ReportsRig &rig, ReportsScreen *s) {
                         QComboBox *cashier = rig.child<QComboBox>("reportCashier");
                         cashier->setCurrentIndex(2);
                         Q_EMIT cashier->activated(2);
                         rig.settle(s);
                         rig.pick(QStringLiteral("sales_payments"));
                     }}
            << QStringList{"GET /branches",
                           "GET /customers",
                           "GET /users",
                           "GET /reports/analytics?" + kMonth,
                           "GET /reports/invoices?" + kMonth,
                           "GET /reports/invoices?" + kMonth + "&cashierId=7",
                           "GET /reports/sales-payments?" + kMonth + "&staffId=7"};
        // Product Sales after "Today" adds no request, since the analytics held are for that day.
        // With the invoices open, the change to the week reads only the invoices, so the analytics
        // fall behind until a report needs them.
        QTest::newRow("a period on one report, then another")
            << Steps{QStringLiteral("salesperson"),
                     [](ReportsRig &rig, ReportsScreen *s) {
                         rig.click("reportPeriod_today");
                         rig.settle(s);
                         rig.pick(QStringLiteral("product_sales"));
                         rig.pick(QStringLiteral("invoices"));
                         rig.settle(s);
                         rig.click("reportPeriod_7d");
                         rig.settle(s);
                         // The analytics answer is of "Today": loaded again for this week.
                         rig.pick(QStringLiteral("doc_type"));
                     }}
            << QStringList{"GET /branches",
                           "GET /reports/analytics?" + kMonth,
                           "GET /reports/analytics?" + kToday,
                           "GET /customers",
                           "GET /users",
                           "GET /reports/invoices?" + kToday,
                           "GET /reports/invoices?" + kWeek,
                           "GET /reports/analytics?" + kWeek};
        // A click on the period already chosen loads again, hence the second analytics line.
        // Profit and grouping only lay out the same data differently, so the two clicks and the
        // pick between them ask for nothing.
        QTest::newRow("the chip already on, and layout filters")
            << Steps{QStringLiteral("product_sales"),
                     [](ReportsRig &rig, ReportsScreen *s) {
                         rig.click("reportPeriod_month");
                         rig.settle(s);
                         rig.click("reportProfit");
                         rig.pick(QStringLiteral("sales_analysis"));
                         rig.click("reportGrouping_year");
                     }}
            << QStringList{"GET /branches", "GET /reports/analytics?" + kMonth,
                           "GET /reports/analytics?" + kMonth};
    }
    void whatEachActionLoads()
    {
        QFETCH(Steps, steps);
        ReportsRig rig;
        // The row is recognised by its tag, so renaming it above would leave the ordinary answer
        // in place. The refusal has to be set before the screen opens, as the users are read
        // during the opening.
        if (QString(QTest::currentDataTag()) == u"a refused /users")
            rig.server.reply("GET", "/users", Reply::json(R"({"error":"Admins only."})", 403));
        // Taken before the screen opens, unlike in pagesOfTheirOwn(), because the reads of the
        // opening are part of what is compared.
        const size_t before = rig.requestCount();
        ReportsScreen *screen = rig.openReports(steps.openOn);
        steps.act(rig, screen);
        rig.settle(screen);
        QTEST(rig.requestsSince(before), "requests");
        // Checked for every row, so the refused "/users" also has to pass without the failure
        // panel.
        QVERIFY(!rig.maybeChild<QWidget>("reportsFailed"));
    }

    void anOldPeriodArrivingLast()
    {
        ReportsRig rig;
        // Counts the calls to tell the opening's month request from the later one. It is atomic so
        // that the count holds even if the handler is not run on the test's own thread.
        std::atomic<int> asked = 0;
        rig.server.route("GET", "/reports/analytics", [&asked](const RecordedRequest &r) {
            // Call 1 is the opening and is answered without delay. Call 2 is the month again, held
            // back by 700. Call 3 is today and overtakes it, so the older period's answer arrives
            // last.
            ++asked;
            // The month's answer is slow; today's is quick.
            if (r.param("from").starts_with("2024-03-01"))
                return Reply::json(analyticsWith("Month's rice")).delayed(asked == 1 ? 0 : 700);
            return Reply::json(analyticsWith("Today's oil"));
        });
        ReportsScreen *screen = rig.openReports(QStringLiteral("product_sales"));
        rig.click("reportPeriod_month"); // slow
        rig.click("reportPeriod_today"); // quick, newer
        // Opening, month and today make three. Both clicks must send their request, or there would
        // be no late answer to ignore.
        QTRY_VERIFY(rig.server.countOf("GET", "/reports/analytics") == 3);
        // The loading flag stays on until the last load ends.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->state().isLoading(), 5000);
        rig.settle(screen);
        // The late answer must not replace the newer one: the row is today's, though the month's
        // came after it. The product has no profit in the answer, and the table shows that as "GHS
        // 0".
        QCOMPARE(rig.tableRows(0),
                 (QStringList{"Today's oil | 1 | GHS 5 | GHS 0", "Total · 1 row | 1 | GHS 5 | GHS 0"}));
        QCOMPARE(screen->state().filters().period, PeriodKind::today);
    }

    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<QString>("message");
        // An error text sent by the service is shown as it is. The other rows have no such text,
        // so their messages begin with "Could not load reports:" and go on with the cause.
        QTest::newRow("refused") << "/reports/analytics"
                                 << Reply::json(R"({"error":"Reports are resting."})", 500)
                                 << "Reports are resting.";
        // The connection ends without any answer, which has to read as a missing connection and
        // not as bad data.
        QTest::newRow("no answer") << "/reports/analytics" << Reply::drop()
                                   << "Could not load reports: No connection to the server.";
        // Valid JSON and a good status, but a list where an object is expected. The message must
        // name that, and not pass it off as an empty report.
        QTest::newRow("not an object")
            << "/reports/analytics" << Reply::json("[]")
            << "Could not load reports: Unexpected data: the answer is not an object.";
        // One field of the wrong type, a number for "code", fails the load, and the message names
        // the field.
        QTest::newRow("a branch of the wrong kind")
            << "/branches" << Reply::json(R"([{"id":"b1","name":"Accra","code":5}])")
            << "Could not load reports: Unexpected data: \"code\" must be text.";
        QTest::newRow("branches not a list")
            << "/branches" << Reply::json(R"({"id":"b1"})")
            << "Could not load reports: Unexpected data: the branch list is not a list.";
        // The first customer is good and the second is the number 5. A single bad entry fails the
        // whole list instead of being left out quietly.
        QTest::newRow("a customer of the wrong kind")
            << "/customers" << Reply::json(R"([{"id":"c1","name":"Kofi"},5])")
            << "Could not load reports: Unexpected data: customer is not an object.";
    }
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(Reply, reply);
        QFETCH(QString, message);
        ReportsRig rig;
        rig.server.reply("GET", path.toStdString(), reply);
        // "invoices" is opened because it needs all three paths that the rows break: branches,
        // customers and analytics.
        ReportsScreen *screen = rig.openReports(QStringLiteral("invoices"));
        QCOMPARE(rig.page()->objectName(), QStringLiteral("reportsFailed"));
        QStringList texts;
        // The panel's labels are gathered without relying on their names; the message and the
        // heading must both be among them, and the joined texts are printed if the message is not.
        for (QLabel *l : rig.page()->findChildren<QLabel *>())
            texts << l->text();
        QVERIFY2(texts.contains(message), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("Could not load reports")));
        // Another pick keeps the panel; "Retry" loads again.
        rig.pick(QStringLiteral("product_sales"));
        QCOMPARE(rig.page()->objectName(), QStringLiteral("reportsFailed"));
        // The good answer is set before "Retry" is clicked, since the click starts the load. The
        // branches and customers are lists and the analytics an object, so each path gets its own
        // kind.
        rig.server.reply("GET", path.toStdString(),
                         path == u"/branches"    ? Reply::json("[]")
                         : path == u"/customers" ? Reply::json("[]")
                                                 : Reply::json(kAnalytics));
        for (QPushButton *b : rig.page()->findChildren<QPushButton *>())
            if (b->text() == u"Retry")
                b->click();
        // Retry must clear the panel as well as load: the page below is the report page again.
        rig.settle(screen);
        QCOMPARE(rig.page()->objectName(), QStringLiteral("reportPage"));
    }

    void customersReadAsTheyArrive()
    {
        ReportsRig rig;
        // Larger than an ordinary answer may be: only the streamed read takes it.
        rig.client.setMaxAnswerBytes(4096);
        std::string customers = "[";
        // Customer i gets the phone "024" followed by i, so 2999 has "0242999". At 46 bytes or
        // more apiece, 3000 entries come to over 130,000 bytes, far beyond the 4096 allowed above.
        for (int i = 0; i < 3000; ++i)
            customers += (i ? "," : "") + std::string("{\"id\":\"c") + std::to_string(i) +
                         "\",\"name\":\"Customer " + std::to_string(i) + "\",\"phone\":\"024" +
                         std::to_string(i) + "\"}";
        customers += "]";
        // Sent in pieces rather than at once, so the reader meets customers cut in the middle and
        // has to carry the rest over to the next piece.
        rig.server.reply("GET", "/customers", Reply::slowly(customers, 4096, 1));
        ReportsScreen *screen = rig.openReports(QStringLiteral("invoices"));
        QCOMPARE(screen->state().customers().size(), 3000);
        auto *field = rig.child<SearchPickerField>("reportCustomer");
        // Counted once the opening is over, so that only the request caused by the choice is
        // compared.
        const size_t before = rig.requestCount();
        field->lineEdit()->setFocus();
        // The number typed fits one customer alone: no other phone or name in the list contains
        // "0242999".
        QTest::keyClicks(field->lineEdit(), QStringLiteral("0242999"));
        // Return picks from the list of rows, so it may only be pressed once that list is visible.
        QTRY_VERIFY(field->rowList() && field->rowList()->isVisible());
        QTest::keyClick(field->lineEdit(), Qt::Key_Return);
        rig.settle(screen);
        QCOMPARE(screen->state().filters().customerId, std::optional<QString>(QStringLiteral("c2999")));
        // Choosing a customer reads the invoices again for the same period with the id added; the
        // customers are not read a second time.
        QCOMPARE(rig.requestsSince(before),
                 QStringList{"GET /reports/invoices?" + kMonth + "&customerId=c2999"});
    }

    // With TANDIVO_SHOTS_DIR set: the screen pictured wide, and narrow with its drawer open.
    void pictures()
    {
        const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        ui::applyTheme(*qApp);
        ReportsRig rig;
        std::string products = "{\"sales\":{\"totalRevenue\":48210.4,\"topProducts\":[";
        // Quantities fall from 40 to 1 and revenues from 2400.4 to 235.9. The profit, 300.2 less
        // 12.3 per step, drops below zero from the 26th product on (300.2 - 307.5 = -7.3), so the
        // picture shows losses too.
        for (int i = 0; i < 40; ++i)
            products += (i ? "," : "") + std::string("{\"name\":\"Product ") + std::to_string(i + 1) +
                        "\",\"qty\":" + std::to_string(40 - i) +
                        ",\"revenue\":" + std::to_string(2400.4 - i * 55.5) +
                        ",\"profit\":" + std::to_string(300.2 - i * 12.3) + "}";
        products += "]}}";
        rig.server.reply("GET", "/reports/analytics", Reply::json(products));
        rig.navigator.show();
        ReportsScreen *screen = rig.openReports(QStringLiteral("product_sales"));
        // A picture is taken only after the window is really on the screen; the waits that follow
        // give layout and painting time to finish.
        QVERIFY(QTest::qWaitForWindowExposed(&rig.navigator));
        QTest::qWait(400);
        rig.navigator.grab().save(dir + QStringLiteral("/reports-1366.png"));
        rig.navigator.resize(700, 768);
        // The picture of the narrow layout must wait for the list to go into the drawer, or it
        // could show the layout halfway.
        QTRY_VERIFY(screen->isCatalogueInDrawer());
        QTest::qWait(400);
        rig.navigator.grab().save(dir + QStringLiteral("/reports-700.png"));
        rig.click("reportsMenu");
        QTest::qWait(300);
        rig.navigator.grab().save(dir + QStringLiteral("/reports-700-drawer.png"));
        // Widened again before the pick, so the last picture has the list beside the report.
        rig.navigator.resize(1366, 768);
        rig.pick(QStringLiteral("sales_summary"));
        rig.settle(screen);
        QTest::qWait(300);
        rig.navigator.grab().save(dir + QStringLiteral("/reports-summary-1366.png"));
    }

    // With TANDIVO_SHOTS_DIR set: the reports with key figures, at 1366x768.
    void heroPictures()
    {
        const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        ui::applyTheme(*qApp);
        ReportsRig rig;
        std::string series, detail, performance;
        // Sixteen days with a zero put before 1 to 9, so the dates stay in ISO form. The remainder
        // spreads the revenues between 1800 and 4399: day 1 gives 2179, and day 7 gives 1853
        // because 2653 wraps round to 53.
        for (int d = 1; d <= 16; ++d)
            series += (d > 1 ? "," : "") + std::string("{\"date\":\"2026-12-") + (d < 10 ? "0" : "") +
                      std::to_string(d) + "\",\"revenue\":" + std::to_string(1800 + (d * 379) % 2600) + "}";
        const char *names[] = {"Rice 5kg", "Cooking oil 1L", "Sugar 1kg",     "Milo 400g", "Tomato paste",
                               "Soap bar", "Sardines",       "Bottled water", "Gari 2kg",  "Biscuits"};
        for (int i = 0; i < 10; ++i) {
            const std::string n = names[i];
            // From 40 down to 13 in steps of 3. The ten quantities add up to 265, the "totalUnits"
            // of the answer below.
            const int qty = 40 - i * 3;
            detail += (i ? "," : "") + std::string("{\"sku\":\"P") + std::to_string(100 + i) +
                      "\",\"name\":\"" + n + "\",\"category\":\"" + (i % 2 ? "Home" : "Food") +
                      "\",\"qty\":" + std::to_string(qty) + ",\"cost\":" + std::to_string(12 + i * 3) +
                      ",\"retail\":" + std::to_string(18 + i * 4) +
                      ",\"tiers\":{\"Wholesale\":" + std::to_string(15 + i * 4) +
                      "},\"valueCost\":" + std::to_string(qty * (12 + i * 3)) + "}";
            // The last product, i == 9, has not been sold: its date is null and its amount,
            // quantity and profit are 0, to picture an empty date cell. The others get the days 10
            // to 15 from i % 6.
            performance +=
                (i ? "," : "") + std::string("{\"sku\":\"P") + std::to_string(100 + i) + "\",\"name\":\"" +
                n + "\",\"lastSold\":" + (i == 9 ? "null" : "\"2026-12-1" + std::to_string(i % 6) + "\"") +
                ",\"onHand\":" + std::to_string(qty) + ",\"unitCost\":" + std::to_string(12 + i * 3) +
                ",\"amountSold\":" + std::to_string(i == 9 ? 0 : 2400 - i * 230) +
                ",\"qtySold\":" + std::to_string(i == 9 ? 0 : 60 - i * 6) +
                ",\"profit\":" + std::to_string(i == 9 ? 0 : 600 - i * 70) +
                ",\"profitPct\":" + std::to_string(25 - i) + "}";
        }
        // The figures agree with each other, so the pictures look like a real shop's: 41922 less
        // 30110 is the gross profit of 11812, or 28.2 per cent; 48210.4 less 45120 is the 3090.4
        // outstanding; the four payment methods add up to 45120. Keep the sums right when changing
        // a number.
        const std::string answer =
            "{\"sales\":{\"totalRevenue\":48210.4,\"untaxedRevenue\":41922,\"cogs\":30110,\"grossProfit\":"
            "11812,"
            "\"margin\":28.2,\"orderCount\":316,\"avgOrder\":152.6,\"totalCollected\":45120,\"outstanding\":"
            "3090.4,"
            "\"series\":[" +
            series +
            "]},"
            "\"payments\":{\"total\":45120,\"byMethod\":[{\"method\":\"cash\",\"amount\":24100},"
            "{\"method\":\"mobile_money\",\"amount\":14870},{\"method\":\"card\",\"amount\":5150},"
            "{\"method\":\"bank\",\"amount\":1000}]},"
            "\"stock\":{\"totalUnits\":265,\"totalCost\":5310,\"byCategory\":[{\"name\":\"Food\",\"units\":"
            "150,"
            "\"cost\":2710},{\"name\":\"Home\",\"units\":115,\"cost\":2600}],\"stockDetail\":[" +
            detail + "],\"stockPerformance\":[" + performance + "],\"tierNames\":[\"Wholesale\"]}}";
        rig.server.reply("GET", "/reports/analytics", Reply::json(answer));
        rig.navigator.resize(1366, 768);
        rig.navigator.show();
        ReportsScreen *screen = rig.openReports(QStringLiteral("sales_summary"));
        QVERIFY(QTest::qWaitForWindowExposed(&rig.navigator));
        rig.settle(screen);
        QTest::qWait(500);
        rig.navigator.grab().save(dir + QStringLiteral("/hero-sales-summary.png"));
        // These three are made from the same analytics answer as the summary, so one reply serves
        // all four pictures.
        for (const QString &id : {QStringLiteral("payments_summary"), QStringLiteral("stock_value"),
                                  QStringLiteral("stock_performance")}) {
            rig.pick(id);
            rig.settle(screen);
            QTest::qWait(500);
            rig.navigator.grab().save(dir + QStringLiteral("/hero-") + id + QStringLiteral(".png"));
        }
    }

    // With TANDIVO_SHOTS_DIR set: the five reports with answers of their own, at 1366x768.
    void ownAnswerPictures()
    {
        const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        ui::applyTheme(*qApp);
        ReportsRig rig;
        // Two invoices whose lines and totals agree: 900 and 250 make 1150, and with 320.5 the
        // total is 1470.5. The costs 600, 180 and 240 make 1020, which leaves the margin of 450.5.
        // One invoice is part paid and the other paid in full.
        rig.server.reply("GET", "/reports/invoices", Reply::json(R"({"invoices":[
            {"number":"INV-1041","date":"2024-03-05T09:12:00","client":"Ama Owusu","cashier":"Kofi","method":"mobile_money",
             "amount":1150,"paid":1000,"due":150,"lines":[{"sku":"RICE-5","details":"Rice 5kg","qty":10,"amount":900,"cost":600,"margin":300},
             {"sku":"OIL-1","details":"Cooking oil 1L","qty":5,"amount":250,"cost":180,"margin":70}]},
            {"number":"INV-1042","date":"2024-03-06T14:40:00","client":"Esi Mensah","cashier":"Ama","method":"cash",
             "amount":320.5,"paid":320.5,"due":0,"lines":[{"sku":"SUG-1","details":"Sugar 1kg","qty":12,"amount":320.5,"cost":240,"margin":80.5}]}],
            "totals":{"count":2,"amount":1470.5,"paid":1320.5,"due":150,"tax":191.8,"cost":1020,"margin":450.5}})"));
        // The third payment covers two invoices, 400 and 200 of its 600, so a payment with several
        // lines is pictured as well. The three amounts add up to 1920.5, as do the sums by method.
        rig.server.reply("GET", "/reports/sales-payments", Reply::json(R"({"payments":[
            {"customer":"Ama Owusu","staff":"Kofi","date":"2024-03-05","method":"mobile_money","amount":1000,"source":"Sale",
             "invoices":[{"orderNo":"INV-1041","date":"2024-03-05","amount":1000}]},
            {"customer":"Esi Mensah","staff":"Ama","date":"2024-03-06","method":"cash","amount":320.5,"source":"Sale",
             "invoices":[{"orderNo":"INV-1042","date":"2024-03-06","amount":320.5}]},
            {"customer":"Kwame Boateng","staff":"Kofi","date":"2024-03-09","method":"bank","amount":600,"source":"Payment",
             "invoices":[{"orderNo":"INV-0990","date":"2024-02-11","amount":400},{"orderNo":"INV-0995","date":"2024-02-14","amount":200}]}],
            "totals":{"count":3,"amount":1920.5},"byMethod":[{"method":"mobile_money","amount":1000},{"method":"bank","amount":600},{"method":"cash","amount":320.5}]})"));
        // Seen from the clock's 15 March, the first batch expired three days ago, the second has
        // 14 days left and the third 36. The quantity 22.4 shows how a fraction is written.
        rig.server.reply("GET", "/stock/batches", Reply::json(R"([
            {"productName":"Fresh milk 1L","sku":"MILK-1","batchNo":"B-2203","expiry":"2024-03-12","expired":true,"qtyRemaining":14,"value":168},
            {"productName":"Yoghurt 500g","sku":"YOG-5","batchNo":"B-2240","expiry":"2024-03-29","expired":false,"qtyRemaining":30,"value":450},
            {"productName":"Bread loaf","sku":"BRD-1","batchNo":"B-2251","expiry":"2024-04-20","expired":false,"qtyRemaining":22.4,"value":198}])"));
        // In each row the age columns add up to its total, 800 + 450 + 200 + 120 = 1570 for the
        // first, and the two rows together give the totals line of 1720.
        rig.server.reply("GET", "/reports/receivables-aging", Reply::json(R"({"rows":[
            {"name":"Kwame Boateng","invoices":4,"current":800,"d30":450,"d60":200,"d90":0,"older":120,"total":1570,"oldestDays":214},
            {"name":"Ama Owusu","invoices":1,"current":150,"d30":0,"d60":0,"d90":0,"older":0,"total":150,"oldestDays":10}],
            "totals":{"current":950,"d30":450,"d60":200,"d90":0,"older":120,"total":1720}})"));
        // Two severities, so that the picture shows how each is marked.
        rig.server.reply("GET", "/reports/integrity", Reply::json(R"({"findings":[
            {"severity":"high","what":"Rice 5kg","where":"Accra","detail":"-3 on hand"},
            {"severity":"medium","what":"INV-1002","where":"Kumasi","detail":"paid 520 of 500"}]})"));
        rig.navigator.show();
        ReportsScreen *screen = rig.openReports(QStringLiteral("invoices"));
        QVERIFY(QTest::qWaitForWindowExposed(&rig.navigator));
        // Set through the state and not by a click; the layout is rebuilt after it, so the screen
        // has to settle again before the picture is taken.
        screen->state().setInvoiceLayout(InvoiceLayout::margins);
        rig.settle(screen);
        QTest::qWait(400);
        rig.navigator.grab().save(dir + QStringLiteral("/own-invoices.png"));
        // Each of these reads an answer of its own when picked, so every round waits for a load as
        // well as for the build.
        for (const QString &id : {QStringLiteral("sales_payments"), QStringLiteral("expiring"),
                                  QStringLiteral("receivables"), QStringLiteral("integrity")}) {
            rig.pick(id);
            rig.settle(screen);
            QTest::qWait(400);
            rig.navigator.grab().save(dir + QStringLiteral("/own-") + id + QStringLiteral(".png"));
        }
    }

    void closedWhileItsRequestHangs()
    {
        ReportsRig rig;
        rig.server.reply("GET", "/reports/analytics", Reply::hang());
        // Opened directly, as openReports() would wait for a report that cannot come.
        rig.open<ReportsScreen>(std::nullopt);
        // The request must have reached the server before the screen is closed, or the test would
        // close a screen with nothing pending.
        QTRY_COMPARE(rig.server.countOf("GET", "/reports/analytics"), 1);
        QCOMPARE(rig.page()->objectName(), QStringLiteral("reportsLoading"));
        // The point of the test: the screen goes away with its request still open, and the rig is
        // then taken down without an answer ever reaching it.
        rig.closeTop();
        QCOMPARE(rig.server.countOf("GET", "/reports/invoices"), 0);
    }
};

// Runs the private slots in the order of their declaration with a QApplication in place. A slot
// ending in "_data" is not a test itself: it fills the rows for the test of the same name.
QTEST_MAIN(TestReportsScreen)
#include "tst_reports_screen.moc"
