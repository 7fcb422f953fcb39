// The key figures and headline chart of each report from one small answer
// per report id (tile labels, values and order; the chart card and its
// points, or none), the grid either side of its width breakpoint, and the
// graphical view: the hero above the blocks, the automatic charts only
// outside the hero-chart reports, "No data for this report." when empty.
#include "features/reports/blocks/report_builder.h"
#include "features/reports/rules/report_reading.h"
#include "features/reports/views/report_hero_view.h"
#include "features/reports/views/report_view.h"

#include "core/json.h"
#include "shared/ui/stat_card.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace tandivo;
using namespace tandivo::reports;

namespace {

// Runs one literal JSON answer through the report code and compares the result as plain text.
// inputsFor parses the answer into typed inputs, buildReportWithHero turns those into a report and
// its hero, and tilesOf and chartOf flatten the hero into strings that the table rows spell out.
// readFor adds the reading step, whose result is what the view takes. The tests share only this
// constant and the helpers, so a number changed here moves the expected text in several rows.
// Several amounts end in .5 and the two series run in different date orders, so rounding and
// sorting show in the results.
const char *kAnswer = R"({
  "sales":{"totalRevenue":12345.6,"grossProfit":3734.9,"margin":34.79,"orderCount":42,"totalCollected":10000,
    "outstanding":2345.5,
    "series":[{"date":"2024-02-01","revenue":30},{"date":"2024-01-05","revenue":100},{"date":"2024-01-20","revenue":50}],
    "byCategory":[{"name":"Food","revenue":300},{"name":"<i>Home</i>","revenue":100}]},
  "payments":{"total":1500,"byMethod":[{"method":"mobile_money","amount":1000},{"method":"cash","amount":500}]},
  "stock":{"totalUnits":30.5,"totalCost":1234.5,"outOfStock":[{"name":"Soap"},{"name":"Salt"}],
    "stockDetail":[{"name":"Rice","qty":10,"retail":100,"tiers":{"Wholesale":80}},{"name":"Beans","qty":2,"retail":50}],
    "stockPerformance":[{"name":"A","onHand":5,"amountSold":100.4,"qtySold":0,"profit":10},
                        {"name":"B","onHand":0,"amountSold":900,"qtySold":12,"profit":300}]},
  "purchases":{"totalCost":5000.4,"totalUnits":120.5,"paymentsTotal":3000,
    "supplierStatements":[{"name":"K","balance":100.5},{"name":"L","balance":200}],
    "series":[{"date":"2024-03-04","cost":5000.4},{"date":"2024-03-01","cost":10}]},
  "debtors":{"total":1234.5,"customers":[{"name":"Ama","balance":1000},{"name":"Kofi","balance":234.5}]}})";

// Parses the answer afresh on each call, so no two cases share an analytics object. The filters
// keep their defaults and a test sets them on the returned value before building. The currency
// given here is the prefix expected on the money tiles.
ReportInputs inputsFor(const QString &id, const char *answer = kAnswer)
{
    ReportInputs in;
    in.reportId = id;
    in.currency = QStringLiteral("GHS");
    in.answers.analytics = std::make_shared<const AnalyticsAnswer>(
        AnalyticsAnswer::fromJson(json::parse(std::string_view(answer)).as_object()));
    return in;
}

// Keeps the order of hero.tiles, so comparing the list checks the tiles' sequence as well as their
// text.
QStringList tilesOf(const ReportHero &hero)
{
    QStringList out;
    for (const Kpi &k : hero.tiles)
        out << k.label + QStringLiteral(" — ") + k.value;
    return out;
}

// "title: ring: label=value, ..."; "" when there is no chart.
QString chartOf(const ReportHero &hero)
{
    // A missing chart gives an empty string, while a chart without points still gives its title
    // and kind. That keeps the two cases apart in the expected values.
    if (!hero.chart)
        return QString();
    QStringList points;
    // QString::number keeps six significant digits by default: 5000.4 prints in full, but 1234567
    // would print as 1.23457e+06. Point values in the answer need to stay that short for the rows
    // to match.
    for (const charts::ChartPoint &p : hero.chart->points)
        points << p.label + u'=' + QString::number(p.value);
    return hero.chart->title + (hero.chart->kind == HeadlineKind::ring ? u": ring: " : u": columns: ") +
           points.join(QStringLiteral(", "));
}

// Joins the two halves the view needs. readReport is given only the report, so the hero is
// attached to its result afterwards; moving the report out first leaves the separate hero member
// intact.
ReadReport readFor(const ReportInputs &in)
{
    ReportWithHero built = buildReportWithHero(in);
    ReadReport read = readReport(std::move(built.report), in.reportId, in.currency);
    read.hero = std::move(built.hero);
    return read;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name plus _data first to
// fill its rows. A renamed test needs its _data slot renamed with it.
class TestReportHero : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void heroes_data()
    {
        // The values streamed into a row must follow the order of these columns, and QFETCH must
        // name the same column with the same type.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QString>("chart");
        // The answer lists February before the two January days, yet the points are expected in
        // date order. Money is rounded to whole units (12345.6 gives 12,346) and the margin to one
        // decimal (34.79 gives 34.8%).
        QTest::newRow("sales summary")
            << "sales_summary"
            << ""
            << QStringList{"Revenue — GHS 12,346", "Gross profit — GHS 3,735", "Margin — 34.8%",
                           "Orders — 42",          "Collected — GHS 10,000",   "Outstanding — GHS 2,346"}
            << "Sales over time: columns: 2024-01-05=100, 2024-01-20=50, 2024-02-01=30";
        // Days of the same month are added together: 100 + 50 = 150 for January, with 30 left for
        // February.
        QTest::newRow("sales analysis by month")
            << "sales_analysis"
            << "month" << QStringList{} << "Revenue by month: columns: 2024-01=150, 2024-02=30";
        QTest::newRow("category sales")
            << "category_sales"
            << "" << QStringList{} << "Sales by category: ring: Food=300, <i>Home</i>=100";
        // The method keys come out as readable labels, mobile_money as Mobile Money. The second
        // tile counts the entries of byMethod.
        QTest::newRow("payments summary") << "payments_summary"
                                          << "" << QStringList{"Total received — GHS 1,500", "Methods — 2"}
                                          << "Received by method: ring: Mobile Money=1000, Cash=500";
        // A half rounds up, 30.5 to 31, where rounding to even would give 30. Out of stock is the
        // length of its list.
        QTest::newRow("stock quantity") << "stock_qty"
                                        << "" << QStringList{"Items on hand — 31", "Out of stock — 2"} << "";
        // Quantity times retail price, summed over the items: 10 x 100 + 2 x 50 = 1,100.
        QTest::newRow("stock value at retail")
            << "stock_value"
            << "" << QStringList{"Value (cost) — GHS 1,235", "Value (Retail) — GHS 1,100"} << "";
        // Rice uses its Wholesale price, 10 x 80 = 800. Beans has no such tier and counts at
        // retail, 2 x 50 = 100, which makes 900.
        QTest::newRow("stock value at a tier")
            << "stock_value"
            << "Wholesale" << QStringList{"Value (cost) — GHS 1,235", "Value (Wholesale) — GHS 900"} << "";
        // The sum is taken before rounding: 100.4 + 900 = 1000.4, shown as 1,000.
        QTest::newRow("stock performance, all")
            << "stock_performance"
            << "" << QStringList{"Items — 2", "Amount sold — GHS 1,000", "Profit — GHS 310"} << "";
        // Only A is left, with 5 on hand and none sold, and the tiles total the filtered items
        // rather than the whole list.
        QTest::newRow("stock performance, slow moving")
            << "stock_performance"
            << "slow" << QStringList{"Items — 1", "Amount sold — GHS 100", "Profit — GHS 10"} << "";
        // Owed suppliers adds the statement balances, 100.5 + 200 = 300.5, shown as 301. Unlike
        // the sales series, these points are expected in the answer's own order, the later date
        // first.
        QTest::newRow("purchases summary")
            << "purchases_summary"
            << ""
            << QStringList{"Purchases (cost) — GHS 5,000", "Units received — 121",
                           "Paid suppliers — GHS 3,000", "Owed suppliers — GHS 301"}
            << "Purchases over time (at cost): columns: 2024-03-04=5000.4, 2024-03-01=10";
        QTest::newRow("purchase payments") << "purchase_payments"
                                           << "" << QStringList{"Paid to suppliers — GHS 3,000"} << "";
        // The same 1234.5 that the stock value tile shows as 1,235 keeps its cents here.
        QTest::newRow("debtors: two decimals")
            << "debtors"
            << "" << QStringList{"Total owed — GHS 1,234.50", "Debtors — 2"} << "";
        QTest::newRow("outside the table") << "reorder"
                                           << "" << QStringList{} << "";
    }
    void heroes()
    {
        QFETCH(QString, id);
        QFETCH(QString, filter);
        QFETCH(QStringList, tiles);
        QFETCH(QString, chart);
        ReportInputs in = inputsFor(id);
        // The filter column serves three settings: month and slow are reserved words, any other
        // text is taken as a price tier, and an empty one leaves the defaults.
        if (filter == u"month")
            in.filters.grouping = Grouping::month;
        else if (filter == u"slow")
            in.filters.performanceOrder = PerformanceOrder::slow;
        else if (!filter.isEmpty())
            in.filters.priceTier = filter;
        const ReportHero hero = buildReportWithHero(in).hero;
        QCOMPARE(tilesOf(hero), tiles);
        QCOMPARE(chartOf(hero), chart);
    }

    void emptyLists_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("tiles");
        QTest::addColumn<QString>("chart");
        QTest::newRow("no categories: no hero") << "category_sales" << QStringList{} << "";
        QTest::newRow("no methods: tiles, no chart")
            << "payments_summary" << QStringList{"Total received — GHS 0", "Methods — 0"} << "";
        // Fields absent from the answer count as zero, so the tiles stay and only the chart goes.
        QTest::newRow("no purchases series: no chart")
            << "purchases_summary"
            << QStringList{"Purchases (cost) — GHS 0", "Units received — 0", "Paid suppliers — GHS 0",
                           "Owed suppliers — GHS 0"}
            << "";
        // The expected text ends right after the kind because the chart is present but has no
        // points.
        QTest::newRow("sales summary: its chart always")
            << "sales_summary"
            << QStringList{"Revenue — GHS 0", "Gross profit — GHS 0", "Margin — 0.0%",
                           "Orders — 0",      "Collected — GHS 0",    "Outstanding — GHS 0"}
            << "Sales over time: columns: ";
    }
    void emptyLists()
    {
        QFETCH(QString, id);
        QFETCH(QStringList, tiles);
        QFETCH(QString, chart);
        const ReportInputs in = inputsFor(id, "{}");
        const ReadReport read = readFor(in);
        QCOMPARE(tilesOf(read.hero), tiles);
        QCOMPARE(chartOf(read.hero), chart);
        // Nor does a hero-chart report's table get a chart of its own.
        for (const ReadBlock &b : read.blocks)
            QCOMPARE(b.chart.kind, ChartKind::none);
    }

    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("narrow") << 300 << 2;
        // The breakpoint belongs to the narrow side: 640 still gives two columns and 641 is the
        // first width with three.
        QTest::newRow("at the breakpoint") << 640 << 2;
        QTest::newRow("one past it") << 641 << 3;
        QTest::newRow("wide") << 1100 << 3;
    }
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(kpiColumns(width), columns);
    }

    // The view: tiles and headline above the cards, automatic charts only where they belong.
    void graphicalView()
    {
        ReportView view(QStringLiteral("reportGraphical"));
        view.resize(1000, 700);
        view.show();
        QSignalSpy filled(&view, &ReportView::filled);
        // Shows a report and waits until the view has announced it as filled. The lambda returns
        // nothing because QVERIFY leaves through a bare return.
        const auto show = [&](const ReportInputs &in) {
            // Counted before showReport, so a signal sent during that call is noticed. Waiting
            // without this check would then sit out the full five seconds for a signal already
            // gone.
            const int before = int(filled.count());
            view.showReport(readFor(in));
            QVERIFY(filled.count() > before || filled.wait(5000));
        };

        ReportInputs payments = inputsFor(QStringLiteral("payments_summary"));
        show(payments);
        auto *grid = view.findChild<KpiGrid *>(QStringLiteral("reportKpis"));
        QVERIFY(grid);
        QCOMPARE(grid->tiles().size(), 2);
        QCOMPARE(grid->tiles().at(0)->figure(), QStringLiteral("GHS 1,500"));
        // Layout settles through the event loop, so the column count and positions are polled
        // rather than read once.
        QTRY_COMPARE(grid->columns(), 3);
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("reportHeadline")));
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("reportHeadlineChartRing")));
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("reportTable_1")));
        QVERIFY(!view.findChild<QWidget *>(QStringLiteral("reportChart_1")));
        // The hero stands first, the blocks after it.
        auto *headline = view.findChild<QWidget *>(QStringLiteral("reportHeadline"));
        auto *firstCard = view.findChild<QWidget *>(QStringLiteral("reportCard_0"));
        QTRY_VERIFY(grid->y() < headline->y() && headline->y() < firstCard->y());

        view.resize(600, 700);
        QTRY_COMPARE(grid->columns(), 2);

        // Debtors: tiles, no headline; its table charted (two balances, a composition).
        show(inputsFor(QStringLiteral("debtors")));
        QVERIFY(!view.findChild<QWidget *>(QStringLiteral("reportHeadline")));
        // Looked up again because the grid pointer above belongs to the previous report.
        QCOMPARE(view.findChild<KpiGrid *>(QStringLiteral("reportKpis"))->tiles().size(), 2);
        QVERIFY(view.findChild<QWidget *>(QStringLiteral("reportChart_1")));
        // A name that looks like markup stays as typed.
        show(inputsFor(QStringLiteral("category_sales")));
        const QList<QLabel *> legend =
            view.findChildren<QLabel *>(QStringLiteral("reportHeadlineChartRingLegendLabel"));
        QCOMPARE(legend.size(), 2);
        QCOMPARE(legend.at(1)->text(), QStringLiteral("<i>Home</i>"));
        // The text alone would compare equal in either format; a QLabel left on its automatic
        // format would draw this name in italics.
        QCOMPARE(legend.at(1)->textFormat(), Qt::PlainText);

        // Nothing to show.
        show(inputsFor(QStringLiteral("category_sales"), "{}"));
        QVERIFY(!view.findChild<QWidget *>(QStringLiteral("reportHeadline")));
        // An empty answer alone does not bring the notice: this report loses its headline, yet the
        // no-data label stays away.
        QVERIFY(!view.findChild<QWidget *>(QStringLiteral("reportNoData")));
        show(inputsFor(QStringLiteral("ai_assistant"), "{}"));
        auto *none = view.findChild<QLabel *>(QStringLiteral("reportNoData"));
        QVERIFY(none);
        QCOMPARE(none->text(), QStringLiteral("No data for this report."));
    }

    // A figure too long for its tile is drawn smaller, not cut: the tile does not grow.
    void longFigureFits()
    {
        QWidget host;
        host.resize(420, 200);
        // Declared after host, so it is destroyed first and the parent never tries to delete an
        // object on the stack.
        KpiGrid grid({{QStringLiteral("Revenue"), QStringLiteral("GHS 123,456,789,012,345"),
                       Glyph::trendingUp, ui::Hue::green},
                      {QStringLiteral("Orders"), QStringLiteral("42"), Glyph::receiptLong, ui::Hue::indigo}},
                     &host);
        // The host has no layout, so the grid is sized by hand. At 420 wide it falls in the
        // two-column range, roughly 210 for each tile, which the 220 limit below allows for.
        grid.resize(420, 120);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(grid.columns(), 2);
        QVERIFY(grid.tiles().at(0)->width() <= 220);
        // The full text must survive, so shortening the string to make it fit would fail here.
        QCOMPARE(grid.tiles().at(0)->figure(), QStringLiteral("GHS 123,456,789,012,345"));
    }
};

// Supplies main with an application object, which the widget tests need. The moc include after it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestReportHero)
#include "tst_report_hero.moc"
