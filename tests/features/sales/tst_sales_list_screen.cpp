// The sales list driven as a user would: tabs and rows with their marks, the
// closed documents' toggle, the debounced search as the stand-in counts its
// requests, stale answers, failures with "Retry", the empty tab's way to the
// editor, reloading on return, and the page closed while its request hangs.
#include "sales_rig.h"

#include "features/sales/list/sales_list_screen.h"
#include "features/sales/sales_routes.h"

#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/sales_route_types.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/search_field.h"
#include "shared/ui/theme.h"

#include <QFont>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::sales;
using namespace tandivo::test;
using namespace std::chrono_literals;
using State = ui::RecordListView::State;

namespace {

// Drives the sales list screen through its widgets and checks both what it shows and which
// requests reach the in-process server. Each test sets up the server's answers, opens the screen,
// acts on child widgets found by object name, then compares the table's rows, the list's state or
// the recorded requests. Opening the screen sends the first request, so an answer meant for that
// load has to be in place before the open. Answers arrive through the event loop, which is why
// checks that depend on one wait with the QTRY macros or follow a wait.
const QString kDot = QStringLiteral(" \u2022 ");
const QString kWhen = QStringLiteral("2026-03-05 14:05");

// Looks the list up by object name at each call, so tests hold no pointer to it across navigation.
ui::RecordListView *listOf(const SalesRig &rig)
{
    return rig.child<ui::RecordListView>("salesList");
}

// One string per table row, with the cells joined by " | ": number, badge, details and amount. An
// empty badge leaves its place blank, as in "QUO-0001 |  | Kwame Mensah".
QStringList rowsOf(const SalesRig &rig)
{
    return tableRows(rig.child<QTableView>("salesListTable"));
}

// Returns once the first load has ended, in records, empty or failure alike, so callers check the
// state they expect. It cannot be used when the answer hangs, because the loading state would
// never end. A timeout here marks the test as failed but returns from this helper alone.
void openList(SalesRig &rig, std::chrono::milliseconds debounce = 80ms)
{
    rig.open<SalesListScreen>();
    // Set after the opening load has begun, so the interval affects the typed searches and not
    // that load.
    rig.child<ui::SearchField>("salesSearch")->setDebounce(debounce);
    QTRY_VERIFY(listOf(rig)->state() != State::loading);
}

void chooseTab(SalesRig &rig, const char *chip)
{
    rig.child<QPushButton>(chip)->click();
}

// Texts of the labels on show inside the list. Hidden labels are skipped so that wording kept for
// another state cannot satisfy a check. Callers compare whole strings, not parts.
QStringList emptyTexts(const SalesRig &rig)
{
    QStringList out;
    for (const QWidget *w : listOf(rig)->findChildren<QWidget *>())
        if (w->isVisible() && qobject_cast<const QLabel *>(w))
            out << static_cast<const QLabel *>(w)->text();
    return out;
}

// First visible button in the list with exactly this text, or null when there is none; callers
// verify the pointer before they click.
QPushButton *visibleButton(const SalesRig &rig, const QString &text)
{
    for (QPushButton *b : listOf(rig)->findChildren<QPushButton *>())
        if (b->isVisible() && b->text() == text)
            return b;
    return nullptr;
}

} // namespace

// Each test builds its own rig, so routes, recorded requests and typed text do not carry over from
// one test to the next.
class TestSalesListScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabsListTheirTypeWithMarks()
    {
        SalesRig rig;
        openList(rig);
        QCOMPARE(listOf(rig)->state(), State::records);
        QCOMPARE(rowsOf(rig),
                 QStringList{"QUO-0001 |  | Kwame Mensah" + kDot + kWhen + kDot + "DRAFT | GHS 300.00"});
        // No quotation is closed, so there is nothing for the toggle to reveal and it stays
        // hidden. The same holds for the lay-by tab below.
        QVERIFY(!rig.child<QPushButton>("salesToggleClosed")->isVisible());
        QCOMPARE(rig.child<QPushButton>("salesNewDocument")->toolTip(), "New quotation");

        chooseTab(rig, "salesTabs_INVOICE");
        QCOMPARE(rowsOf(rig),
                 (QStringList{"INV-0001 |  | Kwame Mensah" + kDot + kWhen + kDot + "CONFIRMED | GHS 100.00",
                              "INV-0003 | REFUNDED | Walk-in" + kDot + kWhen + " | GHS 80.00"}));
        // A refunded document reads dark red, number and amount.
        const QAbstractItemModel *m = rig.child<QTableView>("salesListTable")->model();
        QCOMPARE(m->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), ui::color(ui::ColorRole::error));
        QCOMPARE(m->index(1, 3).data(Qt::ForegroundRole).value<QColor>(), ui::color(ui::ColorRole::error));
        // A plain row gives no colour of its own, which leaves the text to the view's default.
        QVERIFY(!m->index(0, 3).data(Qt::ForegroundRole).isValid());

        auto *toggle = rig.child<QPushButton>("salesToggleClosed");
        QVERIFY(toggle->isVisible());
        QCOMPARE(toggle->text(), "Show 2 cancelled");
        toggle->click();
        QCOMPARE(toggle->text(), "Hide 2 cancelled");
        QCOMPARE(rowsOf(rig).size(), 4);
        QVERIFY(rowsOf(rig).contains("INV-0002 | CANCELLED | Kwame Mensah" + kDot + kWhen + " | GHS 50.00"));
        // The model pointer was taken before the toggle. Row 1 was INV-0003 then; with the closed
        // documents shown it has to be a struck-out one.
        QVERIFY(m->index(1, 3).data(Qt::FontRole).value<QFont>().strikeOut());

        chooseTab(rig, "salesTabs_LAYBY");
        QCOMPARE(rowsOf(rig).size(), 1);
        QVERIFY(!toggle->isVisible());
        // Tabs never ask the service again.
        QCOMPARE(rig.server.countOf("GET", "/sales-orders"), 1);
    }

    // Fast typing sends one request after the last key; Enter sends at once
    // and nothing follows; clearing within the interval searches nothing.
    void searchIsDebounced_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("searches");
        // The leading empty string is the opening load, which carries no search text. Typing must
        // add one entry with the whole word, not one for each key.
        QTest::newRow("typing pauses") << "pause" << QStringList{"", "INV-0001"};
        QTest::newRow("enter") << "enter" << QStringList{"", "INV-0001"};
        QTest::newRow("cleared within the interval") << "clear" << QStringList{""};
    }
    void searchIsDebounced()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, searches);
        SalesRig rig;
        openList(rig, 300ms);
        auto *search = rig.child<ui::SearchField>("salesSearch");
        QTest::keyClicks(search, "INV-0001");
        // Checked right after the last key, inside the 300 ms interval, so nothing but the opening
        // load may have been sent.
        QCOMPARE(rig.searches(), QStringList{""});
        if (how == QLatin1String("enter")) {
            QTest::keyClick(search, Qt::Key_Return);
            QTRY_COMPARE(rig.searches(), searches);
        } else if (how == QLatin1String("clear")) {
            // Selecting everything makes one Backspace empty the field, so no shorter text is left
            // to search for.
            search->selectAll();
            QTest::keyClick(search, Qt::Key_Backspace);
        }
        // Outlasts the 300 ms interval. The "pause" case relies on this wait to send its request,
        // while the other two use it to show that no late request follows.
        QTest::qWait(500);
        QCOMPARE(rig.searches(), searches);
        QTRY_VERIFY(listOf(rig)->state() != State::loading);
        // The server holds six documents, two of them closed, and sends the same set for this
        // search. A search therefore lists 6 - 2 = 4 across all types, while the cleared case
        // stays on the quotation tab with its one row.
        QCOMPARE(rowsOf(rig).size(), how == QLatin1String("clear") ? 1 : 6 - 2);
    }

    // A search lists every type the service answered, whatever the tab.
    void searchListsEveryType()
    {
        SalesRig rig;
        openList(rig);
        // Replaced after the list has opened, so the first load still gets the rig's own documents
        // and the new handler answers the searches.
        rig.server.route("GET", "/sales-orders", [](const RecordedRequest &r) {
            if (r.param("search") == "kwame")
                return Reply::json(salesList({salesDoc("q1", "QUO-0001", "QUOTATION", "DRAFT", 300, 0),
                                              salesDoc("r1", "REF-0001", "REFUND", "CONFIRMED", 20, 0)}));
            return Reply::json("[]");
        });
        auto *search = rig.child<ui::SearchField>("salesSearch");
        QTest::keyClicks(search, "kwame");
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(rowsOf(rig).size(), 2);

        // The field still holds "kwame", so these keys make "kwamezz", which the handler answers
        // with an empty array.
        QTest::keyClicks(search, "zz");
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(listOf(rig)->state(), State::empty);
        const QStringList texts = emptyTexts(rig);
        QVERIFY2(texts.contains("Nothing matches \"kwamezz\""), qPrintable(texts.join('|')));
        QVERIFY(
            texts.contains("Searched every invoice, quotation and lay-by by number and by customer name."));
        QPushButton *clear = visibleButton(rig, "Clear search");
        QVERIFY(clear);
        clear->click();
        QCOMPARE(search->text(), QString());
        // Clearing the search asks the service again with an empty text, which is the fourth
        // request.
        QTRY_COMPARE(rig.searches(), (QStringList{"", "kwame", "kwamezz", ""}));
    }

    // The first search is answered 400 ms late, after the second one's answer. Both documents are
    // invoices and show on the quotation tab because a search ignores the tab.
    void staleSearchAnswerIsDropped()
    {
        SalesRig rig;
        openList(rig);
        rig.server.route("GET", "/sales-orders", [](const RecordedRequest &r) {
            if (r.param("search") == "slow")
                return Reply::json(salesList({salesDoc("i1", "INV-SLOW", "INVOICE", "CONFIRMED", 1, 0)}))
                    .delayed(400);
            return Reply::json(salesList({salesDoc("i2", "INV-FAST", "INVOICE", "CONFIRMED", 2, 0)}));
        });
        auto *search = rig.child<ui::SearchField>("salesSearch");
        QTest::keyClicks(search, "slow");
        QTest::keyClick(search, Qt::Key_Return);
        search->clear();
        QTest::keyClicks(search, "fast");
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(rig.searches().size(), 3);
        // Longer than the 400 ms delay, so the late answer has had time to arrive and would have
        // replaced INV-FAST if it were applied.
        QTest::qWait(600);
        QCOMPARE(rowsOf(rig).size(), 1);
        QVERIFY(rowsOf(rig).first().startsWith("INV-FAST"));
    }

    // A list far beyond the ordinary answer cap (60,000 documents once ran
    // past it) still shows: it is read as it arrives.
    void aListBeyondTheOrdinaryCapShows()
    {
        SalesRig rig;
        // Has to precede the opening, which sends the request. With 300 documents, about 55 bytes
        // each are enough to pass these 16,384 bytes.
        rig.client.setMaxAnswerBytes(16 * 1024);
        boost::json::array docs;
        for (int i = 0; i < 300; ++i)
            docs.push_back(
                salesDoc("q" + std::to_string(i), "QUO-" + std::to_string(i), "QUOTATION", "DRAFT", 10, 0));
        rig.server.reply("GET", "/sales-orders", Reply::of(docs));
        openList(rig);
        QCOMPARE(listOf(rig)->state(), State::records);
        QCOMPARE(rowsOf(rig).size(), 300);
    }

    void failedLoadShowsRetry_data()
    {
        QTest::addColumn<int>("status"); // 0: no answer
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << 500 << "Database is down";
        QTest::newRow("no answer") << 0 << "Could not load sales orders: No connection to the server.";
    }
    void failedLoadShowsRetry()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        SalesRig rig;
        rig.server.reply("GET", "/sales-orders",
                         status ? Reply::json(R"({"error":"Database is down"})", status) : Reply::drop());
        openList(rig);
        const QStringList texts = emptyTexts(rig);
        // The match is on a whole label, so the longer "no answer" message, which begins with the
        // same words, cannot stand in for the heading.
        QVERIFY2(texts.contains("Could not load sales orders"), qPrintable(texts.join('|')));
        QVERIFY2(texts.contains(message), qPrintable(texts.join('|')));
        // The working answer is in place before "Retry" is clicked, since the click sends the new
        // request.
        rig.server.reply("GET", "/sales-orders", Reply::json(kSalesDocs));
        QPushButton *retry = visibleButton(rig, "Retry");
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(listOf(rig)->state(), State::records);
        QCOMPARE(rowsOf(rig).size(), 1);
    }

    // The empty tab's action and the floating button open the editor for the
    // tab's type; the list loads again when the editor closes, saved or not.
    void emptyTabOpensTheEditorAndReloadsOnReturn()
    {
        SalesRig rig;
        QStringList opened;
        rig.routes().addRoute<SalesEditorRoute>([&opened](AppScope &, const SalesEditorRoute &route) {
            opened << route.type;
            auto *page = new QWidget;
            page->setObjectName(QStringLiteral("fakeEditor"));
            return page;
        });
        rig.server.reply("GET", "/sales-orders",
                         Reply::json(salesList({salesDoc("i1", "INV-0001", "INVOICE", "CONFIRMED", 1, 0)})));
        openList(rig);
        // The service did send a document, but an invoice: the empty state belongs to the chosen
        // tab, not to the whole answer.
        QCOMPARE(listOf(rig)->state(), State::empty);
        QVERIFY(emptyTexts(rig).contains("No quotations yet"));
        chooseTab(rig, "salesTabs_LAYBY");
        QVERIFY(emptyTexts(rig).contains("No layby orders yet"));
        QPushButton *fresh = visibleButton(rig, "New layby order");
        QVERIFY(fresh);
        fresh->click();
        QCOMPARE(opened, QStringList{"LAYBY"});
        QCOMPARE(rig.navigator.top()->objectName(), "fakeEditor");
        rig.navigator.pop();
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders"), 2);

        // This tab has a row, so there is no empty-state button and the editor is reached through
        // the floating one.
        chooseTab(rig, "salesTabs_INVOICE");
        rig.child<QPushButton>("salesNewDocument")->click();
        QCOMPARE(opened, (QStringList{"LAYBY", "INVOICE"}));
        rig.navigator.pop();
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders"), 3);
    }

    // The home tile's module is the list; a row opens its document, and the
    // list loads again when the document is closed.
    void aRowOpensItsDocument()
    {
        SalesRig rig;
        registerSalesRoutes(rig.routes());
        QVERIFY(rig.routes().hasModule(Module::sales));
        rig.server.reply("GET", "/sales-orders/l1",
                         Reply::of(salesDoc("l1", "LAY-0001", "LAYBY", "PARTIALLY_PAID", 500, 100)));
        openList(rig);
        chooseTab(rig, "salesTabs_LAYBY");
        auto *table = rig.child<QTableView>("salesListTable");
        // The row's rectangle is in viewport coordinates, so the click goes to the viewport rather
        // than to the table.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                          table->visualRect(table->model()->index(0, 0)).center());
        QCOMPARE(rig.navigator.top()->objectName(), "invoiceScreen");
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders/l1"), 1);
        rig.navigator.pop();
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders"), 2);
    }

    // Opens the screen directly, because the usual helper waits for loading to end. The request
    // must have reached the server before the page closes, or nothing would be hanging.
    void closedWhileItsRequestHangs()
    {
        SalesRig rig;
        rig.server.reply("GET", "/sales-orders", Reply::hang());
        rig.open<SalesListScreen>();
        QTRY_COMPARE(rig.server.countOf("GET", "/sales-orders"), 1);
        rig.closeTop();
        rig.server.releaseHung();
        QTRY_COMPARE(rig.client.unfinished(), 0);
        // Gives a late callback time to run before the checks that no other path was asked and no
        // message was shown.
        QTest::qWait(50);
        QCOMPARE(rig.server.requests().size(), size_t(rig.server.countOf("GET", "/sales-orders")));
        QCOMPARE(rig.snack(), QString());
        QCOMPARE(rig.navigator.depth(), 0);
    }
};

QTEST_MAIN(TestSalesListScreen)
#include "tst_sales_list_screen.moc"
