// The "Text (official) view": the switch in the app bar and back, kept while
// moving between reports; the letterhead as plain text (the logo only when
// it decodes); every row of a long table where the graphical table shows
// 300; a report of thousands of blocks made as it scrolls into view, with
// the "Generated" line of the rig's clock at its end.
#include "features/reports/loading/reports_state.h"
#include "features/reports/reports_screen.h"
#include "features/reports/views/report_view.h"
#include "features/reports/views/summary_box.h"

#include "shared/ui/block_document.h"
#include "shared/ui/block_table.h"
#include "shared/ui/theme.h"

#include "screen_shot.h"
#include "signed_in_rig.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::reports;
using namespace tandivo::test;

namespace {

// The logo bytes that logoShownWhenItDecodes() and shots() put behind a "data:image/png;base64,"
// prefix. The first of them asserts that the label's pixmap is not null, so replacement bytes must
// still decode as an image.
const QString kPng = QStringLiteral(
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");

// Each name carries "<", ">" and "&" so that a view treating the text as markup would show
// something else. Product 0 is "Product <0> & co", the cell text checked after the switch. A comma
// goes before every item but the first, which keeps the list valid JSON for zero products too.
std::string analytics(int products)
{
    std::string out = R"({"sales":{"totalRevenue":100,"orderCount":3,"topProducts":[)";
    for (int i = 0; i < products; ++i) {
        if (i > 0)
            out += ',';
        out += R"({"name":"Product <)" + std::to_string(i) + R"(> & co","qty":1,"revenue":2})";
    }
    out += R"(]},"payments":{},"stock":{},"purchases":{},"debtors":{}})";
    return out;
}

// The logo argument is spliced into the settings answer as it stands, so it must be a complete
// JSON value: quoted text with its own quotes, or null. The default is valid JSON text whose
// content does not decode as a picture.
struct TextRig : SignedInRig
{
    explicit TextRig(const QString &logo = QStringLiteral("\"data:image/png;base64,x\\\" onerror=1\""),
                     int products = 3)
    {
        // The "Generated" line takes its time from this clock, here "2024-03-15 10:07", so it has
        // to be set before a report is opened.
        clock.fixed = QDateTime(QDate(2024, 3, 15), QTime(10, 7));
        server.reply("GET", "/settings",
                     Reply::json(R"({"currency":"GHS","shopName":"Ama & <b>Sons</b>","city":"Accra",)"
                                 R"("phone":"024 000","logoData":)" +
                                 logo.toStdString() + "}"));
        server.reply("GET", "/branches", Reply::json("[]"));
        server.reply("GET", "/customers", Reply::json("[]"));
        server.reply("GET", "/users", Reply::json("[]"));
        server.reply("GET", "/reports/analytics", Reply::json(analytics(products)));
        // Loaded only once the replies above are in place, because this load asks the server for
        // "/settings". The letterhead is made from the name, city, phone and logo it brings.
        wait(scope.settings().load());
        navigator.resize(1366, 768);
        // Qt reports isVisible() as false for a child of a window that was not shown, and the
        // tests compare the two views by exactly that.
        navigator.show();
    }
    ReportsScreen *openOn(const QString &id)
    {
        auto *screen = open<ReportsScreen>(std::optional<QString>(id));
        settle(screen);
        return screen;
    }
    void settle(ReportsScreen *screen)
    {
        // Both halves are needed: a pick that is answered from data already held starts no load,
        // yet the report is not shown until its build ends, as switchedWhileBuilding() checks
        // right after its pick.
        QTRY_VERIFY_WITH_TIMEOUT(!screen->state().isLoading() && screen->isReportShown(), 10000);
    }
    QString text(const char *name) const { return child<QLabel>(name)->text(); }
};

// One small block with a title and two lines, numbered so that 5000 of them stay distinct. It
// needs no server answer, so a long report can be made directly.
ReadBlock summaryOf(int i)
{
    ReadBlock b;
    b.title = QStringLiteral("Invoice %1").arg(i);
    b.summary = {{QStringLiteral("Customer"), QStringLiteral("Kofi")},
                 {QStringLiteral("Total"), QStringLiteral("GHS 12")}};
    return b;
}

} // namespace

class TestReportTextView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::applyTheme(*qApp); }

    void switchesAndKeepsTheView()
    {
        TextRig rig;
        ReportsScreen *screen = rig.openOn(QStringLiteral("product_sales"));
        auto *toggle = rig.child<QToolButton>("reportViewSwitch");
        QCOMPARE(toggle->toolTip(), QStringLiteral("Text (official) view"));
        QVERIFY(rig.child<ReportView>("reportGraphical")->isVisible());
        // Taken before the click, to prove below that the text view receives the same blocks at
        // once, before the event loop has run again.
        const int blocks = rig.child<ReportView>("reportGraphical")->blockCount();
        toggle->click();
        // The report shown goes over as it is, with no build to wait for.
        QVERIFY(rig.child<ReportView>("reportText")->isVisible());
        QCOMPARE(rig.child<ReportView>("reportText")->blockCount(), blocks);
        rig.settle(screen);
        QVERIFY(screen->isTextView());
        QCOMPARE(toggle->toolTip(), QStringLiteral("Graphical view"));
        QVERIFY(rig.child<ReportView>("reportText")->isVisible());
        QVERIFY(!rig.child<ReportView>("reportGraphical")->isVisible());
        // The letterhead as plain text; a logo that does not decode is left out.
        QCOMPARE(rig.text("textShop"), QStringLiteral("Ama & <b>Sons</b>"));
        QCOMPARE(rig.child<QLabel>("textShop")->textFormat(), Qt::PlainText);
        // City and phone joined by a bullet into one line, with "Tel:" put before the phone.
        QCOMPARE(rig.text("textDetails"), QStringLiteral("Accra  \u2022  Tel: 024 000"));
        QVERIFY(!rig.maybeChild<QLabel>("textLogo"));
        QCOMPARE(rig.text("textTitle"), QStringLiteral("Product Sales"));
        QVERIFY(!rig.text("textRange").isEmpty());
        QCOMPARE(rig.text("textGenerated"), QStringLiteral("Generated 2024-03-15 10:07"));
        auto *table = rig.child<ui::BlockDocument>("textTable_0");
        QCOMPARE(table->block().rows.size(), 3);
        // The characters arrive in the cell unescaped: "<0>" and "&" read as they were sent.
        QCOMPARE(table->block().rows.at(0).cells.at(0).text, QStringLiteral("Product <0> & co"));

        // Another report keeps the text view.
        screen->state().pick(QStringLiteral("sales_summary"));
        rig.settle(screen);
        QVERIFY(rig.child<ReportView>("reportText")->isVisible());
        QCOMPARE(rig.text("textTitle"), QStringLiteral("Sales Summary"));
        QVERIFY(rig.maybeChild<SummaryBox>("textSummary_0"));

        toggle->click();
        rig.settle(screen);
        QVERIFY(!screen->isTextView());
        QVERIFY(rig.child<ReportView>("reportGraphical")->isVisible());
        // Only the view on show holds the report. After the switch back the text view is emptied,
        // so a long report is not kept twice.
        QCOMPARE(rig.child<ReportView>("reportText")->blockCount(), 0);
    }

    // A switch while a report is being built keeps that build: the report
    // shows, built once, in the view chosen last.
    void switchedWhileBuilding_data()
    {
        QTest::addColumn<int>("switches");
        QTest::addColumn<bool>("text");
        QTest::newRow("once: text") << 1 << true;
        QTest::newRow("twice: back to graphical") << 2 << false;
    }
    void switchedWhileBuilding()
    {
        QFETCH(int, switches);
        QFETCH(bool, text);
        // 2000 products make the opening report a large one, and the null logo leaves the
        // letterhead out of the matter.
        TextRig rig(QStringLiteral("null"), 2000);
        ReportsScreen *screen = rig.openOn(QStringLiteral("product_sales"));
        // Opening has already built at least one report, so the count is taken here and the pick
        // may add exactly one, however often the view is switched.
        const int built = screen->reportsBuilt();
        screen->state().pick(QStringLiteral("sales_summary"));
        QVERIFY(!screen->isReportShown());
        // The clicks follow each other without a return to the event loop, so they all fall within
        // the build that the pick began. One click ends in the text view, two end in the graphical
        // view again.
        for (int i = 0; i < switches; ++i)
            rig.child<QToolButton>("reportViewSwitch")->click();
        rig.settle(screen);
        QCOMPARE(screen->reportsBuilt(), built + 1);
        QCOMPARE(screen->isTextView(), text);
        auto *shown = rig.child<ReportView>(text ? "reportText" : "reportGraphical");
        auto *other = rig.child<ReportView>(text ? "reportGraphical" : "reportText");
        QVERIFY(shown->isVisible());
        QVERIFY(!other->isVisible());
        QCOMPARE(other->blockCount(), 0);
        QVERIFY(rig.maybeChild<SummaryBox>(text ? "textSummary_0" : "reportSummary_0"));
        if (text)
            QCOMPARE(rig.text("textTitle"), QStringLiteral("Sales Summary"));
    }

    void logoShownWhenItDecodes()
    {
        // The quotes belong to the argument, since the rig places it in the JSON unchanged.
        TextRig rig(QStringLiteral("\"data:image/png;base64,") + kPng + "\"");
        ReportsScreen *screen = rig.openOn(QStringLiteral("product_sales"));
        rig.child<QToolButton>("reportViewSwitch")->click();
        rig.settle(screen);
        auto *logo = rig.child<QLabel>("textLogo");
        QVERIFY(!logo->pixmap().isNull());
    }

    // Pictures of two reports in the text view, with TANDIVO_SHOTS_DIR set.
    void shots()
    {
        if (!shootingScreens())
            QSKIP("no pictures asked for");
        TextRig rig(QStringLiteral("\"data:image/png;base64,") + kPng + "\"", 14);
        ReportsScreen *screen = rig.openOn(QStringLiteral("product_sales"));
        rig.child<QToolButton>("reportViewSwitch")->click();
        rig.settle(screen);
        shootScreen(rig.navigator.window(), QStringLiteral("text-view-product-sales"));
        screen->state().pick(QStringLiteral("sales_summary"));
        rig.settle(screen);
        shootScreen(rig.navigator.window(), QStringLiteral("text-view-sales-summary"));
        // A long report made as it scrolls: the sheet and its cards as painted on the screen.
        auto *view = new ReportView(QStringLiteral("reportText"), nullptr, ReportLook::text);
        rig.navigator.push(view);
        ReadReport report;
        for (int i = 0; i < 5000; ++i)
            report.blocks.append(summaryOf(i));
        // The head is given by hand, as no screen is there to make it: a shop name with no details
        // and no logo, the period text and the time for the "Generated" line.
        view->showDocument(std::move(report), {{QStringLiteral("Ama"), {}, std::nullopt},
                                               QStringLiteral("Today"),
                                               QDateTime(QDate(2024, 3, 15), QTime(10, 7))});
        QTRY_VERIFY(!view->isFilling());
        shootScreen(rig.navigator.window(), QStringLiteral("text-view-many-top"));
        view->verticalScrollBar()->setValue(view->viewport()->height() / 2);
        QTRY_VERIFY(!view->isFilling());
        shootScreen(rig.navigator.window(), QStringLiteral("text-view-many-scrolled"));
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QTRY_VERIFY(!view->isFilling());
        shootScreen(rig.navigator.window(), QStringLiteral("text-view-many-end"));
    }

    // Every row in the text view; 300 in the graphical table.
    void everyRowOfALongTable()
    {
        TextRig rig(QStringLiteral("null"), 1000);
        ReportsScreen *screen = rig.openOn(QStringLiteral("product_sales"));
        // 300 rows and the totals row.
        QCOMPARE(rig.child<ui::BlockTable>("reportTable_0")->view()->model()->rowCount(), 301);
        rig.child<QToolButton>("reportViewSwitch")->click();
        rig.settle(screen);
        // The block's rows are the products alone, 1000 of them; the totals row counted in the
        // graphical model above is not among them.
        QCOMPARE(rig.child<ui::BlockDocument>("textTable_0")->block().rows.size(), 1000);
    }

    // Thousands of blocks: only those near the view are made; the end is
    // reached with its "Generated" line.
    void blocksMadeAsTheyScrollIn()
    {
        // The view stands alone here, without rig or server, so the numbers below depend only on
        // its size and on the blocks handed to it.
        ReportView view(QStringLiteral("reportText"), nullptr, ReportLook::text);
        view.resize(1366, 700);
        view.show();
        ReadReport report;
        report.title = QStringLiteral("Invoices");
        for (int i = 0; i < 5000; ++i)
            report.blocks.append(summaryOf(i));
        DocumentHead head{{QStringLiteral("Ama"), {}, std::nullopt},
                          QStringLiteral("Today"),
                          QDateTime(QDate(2024, 3, 15), QTime(10, 7))};
        view.showDocument(std::move(report), head);
        QTRY_VERIFY(!view.isFilling());
        QCOMPARE(view.blockCount(), 5000);
        // blockCount() counts the whole report, cardCount() just the widgets made for it. The
        // message prints the actual number when the bound of 30 is broken.
        QVERIFY2(view.cardCount() < 30, qPrintable(QString::number(view.cardCount())));
        QVERIFY(view.cardOf(0));
        QScrollBar *bar = view.verticalScrollBar();
        // Cards made on arrival can change the height of the content and with it the maximum, so
        // one jump may stop short of the end. The loop jumps again until the value stays at the
        // maximum, and 40 tries keep it from running on for good.
        for (int i = 0; i < 40 && bar->value() < bar->maximum(); ++i) {
            bar->setValue(bar->maximum());
            QTRY_VERIFY(!view.isFilling());
        }
        QVERIFY(view.cardOf(4999));
        // Cards scrolled far out of view are dropped again; without that the count would grow with
        // every jump and the bound below would fail.
        QVERIFY(!view.cardOf(0));
        QVERIFY(view.cardCount() < 30);
        auto *foot = view.findChild<QLabel *>(QStringLiteral("textGenerated"));
        QVERIFY(foot && foot->isVisible());
        // The line's geometry is compared with the viewport's height, so it has to be in view in
        // full and not merely exist below the edge.
        QVERIFY(foot->geometry().bottom() < view.viewport()->height());
        // The sheet keeps to its width, centred.
        QWidget *last = view.cardOf(4999);
        QVERIFY(last->width() <= ReportView::sheetWidth);
        // Two pixels are allowed for the rounding of the halves.
        QVERIFY(qAbs(last->geometry().center().x() - view.viewport()->width() / 2) <= 2);
    }
};

// The Q_OBJECT class is declared in this .cpp, so the moc output included below is needed for the
// program to link.
QTEST_MAIN(TestReportTextView)
#include "tst_report_text_view.moc"
