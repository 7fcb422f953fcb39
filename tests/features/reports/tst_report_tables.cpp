// A report's table blocks as the views show them, and the charts above them.
// The sortable table under QAbstractItemModelTester: either side of the row
// limit, numeric and text sorts, the direction, a refresh with fewer columns,
// a block of figures only, the service's own total. The still table dense or
// wrapped, without an empty totals row. The charts drawn offscreen and
// grabbed: the best bar, a negative ranked bar, ring sections and shares,
// the empty texts, the scroll note.
#include "features/reports/blocks/report_builder.h"
#include "features/reports/rules/report_reading.h"
#include "features/reports/views/block_chart.h"
#include "features/reports/views/report_tables.h"
#include "features/reports/views/report_view.h"

#include "core/json.h"
#include "services/reports/invoices_answer.h"
#include "shared/charts/column_chart.h"
#include "shared/charts/ranked_bar.h"
#include "shared/charts/ring_chart.h"
#include "shared/ui/block_document.h"
#include "shared/ui/block_table.h"
#include "shared/ui/theme.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace tandivo;
using namespace tandivo::reports;

using Cells = QList<QStringList>;

namespace {

// Fills a block from texts alone. No cell gets a number beside its text, so whatever is sorted,
// added up or drawn from these blocks has to be read from the text, as in "GHS 10".
ui::Block blockOf(const QStringList &headers, const Cells &rows)
{
    ui::Block block;
    for (const QString &h : headers)
        block.columns.append({h});
    for (const QStringList &r : rows) {
        ui::BlockRow row;
        for (const QString &c : r)
            row.cells.append({c, std::nullopt});
        block.rows.append(row);
    }
    return block;
}

// Names run from "Product a" to "Product z" and start again at the 27th row; amounts run from 1 to
// n, so they add up to n * (n + 1) / 2.
Cells products(int n)
{
    Cells rows;
    for (int i = 0; i < n; ++i)
        rows.append(
            {QStringLiteral("Product %1").arg(QChar(u'a' + i % 26)), QStringLiteral("GHS %1").arg(i + 1)});
    return rows;
}

// The texts in the order the model gives them now, with a totals row included if there is one;
// callers that want the body alone cut it with mid().
QStringList columnTexts(const ui::BlockTableModel *model, int column)
{
    QStringList out;
    for (int r = 0; r < model->rowCount(); ++r)
        out.append(model->index(r, column).data().toString());
    return out;
}

// A sortable table with a model tester on it for its whole life, so each sort and refresh in a
// test is also checked for broken model signals. Members go in reverse order: the tester first,
// then the parent the table was made under.
struct Table
{
    std::unique_ptr<QWidget> parent = std::make_unique<QWidget>();
    ui::BlockTable *table = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit Table(const ui::Block &block)
    {
        table = sortableReportTable(QStringLiteral("reportTable_0"), readTable(block), parent.get());
        tester = std::make_unique<QAbstractItemModelTester>(
            table->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    ui::BlockTableModel *model() const { return table->model(); }
    // Entry 0 is "Default" and entry n sorts by column n - 1, so sortBy(2) sorts by the second
    // column. QComboBox emits activated() for a user's choice but not for setCurrentIndex(), so it
    // is emitted here by hand, once the index is set.
    void sortBy(int entry)
    {
        auto *sort = table->findChild<QComboBox *>(QStringLiteral("reportTable_0Sort"));
        sort->setCurrentIndex(entry);
        Q_EMIT sort->activated(entry);
    }
    void flip() { table->findChild<QToolButton *>(QStringLiteral("reportTable_0Direction"))->click(); }
};

// A chart as its own window.
std::unique_ptr<QWidget> shown(const QString &name, ChartPlan plan, QSize size = {700, 330})
{
    // Made without a parent, so the unique_ptr owns it and it goes at the end of the test.
    std::unique_ptr<QWidget> chart(blockChart(name, std::move(plan), QStringLiteral("GHS"), nullptr));
    // Sized before it is shown, so the first layout already has the width that a test depends on.
    chart->resize(size);
    chart->show();
    return chart;
}

// The point is in the widget's own coordinates and is used as a pixel of the grabbed image; the
// two agree at a device pixel ratio of 1.
QColor colourAt(QWidget *w, QPointF at)
{
    return w->grab().toImage().pixelColor(at.toPoint());
}

// A report of many invoice-like blocks: tables of 1 to `mixed` rows with
// headings of two lengths, every `summaries`th block a summary instead.
Report manyBlocks(int n, int mixed, int summaries)
{
    Report report{QStringLiteral("Many"), {}};
    report.blocks.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Odd blocks get the long heading, which gives cards of unequal height where it wraps.
        const QString title = QStringLiteral("INV-%1").arg(i) +
                              (i % 2 ? QStringLiteral("  ·  a client with a long name  ·  Kofi") : QString());
        // With summaries = 7, blocks 6, 13, 20 and so on are summaries. Zero means none, and is
        // tested first because it cannot be divided by.
        if (summaries && i % summaries == summaries - 1) {
            report.blocks.append(
                summaryBlock(title, {{QStringLiteral("Amount"), {QStringLiteral("GHS 1.00"), 1.0}}}));
            continue;
        }
        ReportBlock b = tableBlock(title, {QStringLiteral("SKU"), QStringLiteral("Amount")});
        // Between 1 and `mixed` rows, so `mixed` must be at least 1. With 5, block 1333 gets 1 + 3
        // = 4 rows. A block depends on its index alone, so a shorter report begins with the same
        // blocks; lazyCards relies on that.
        b.table.rows =
            blockOf({QStringLiteral("SKU"), QStringLiteral("Amount")}, products(1 + i % mixed)).rows;
        report.blocks.append(b);
    }
    return report;
}

} // namespace

class TestReportTables : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The theme is set before the first test, since the chart tests compare drawn pixels with
    // ui::color().
    void initTestCase() { ui::applyTheme(*qApp); }

    void rowLimit_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("note");
        // Exactly at the limit there is nothing to tell; one row more brings the note.
        QTest::newRow("300") << 300 << QString();
        QTest::newRow("301") << 301
                             << QStringLiteral(
                                    "Showing 300 of 301. Use the Text view or export for the full list.");
    }
    void rowLimit()
    {
        QFETCH(int, rows);
        QFETCH(QString, note);
        Table t(blockOf({QStringLiteral("Product"), QStringLiteral("Revenue")}, products(rows)));
        // The same count in both cases: 300 body rows and the totals. Of 301 rows the last is not
        // shown.
        QCOMPARE(t.model()->rowCount(), 301); // the rows shown and the totals row
        const int last = t.model()->rowCount() - 1;
        QCOMPARE(t.model()->rowKind(last), ui::BlockTableModel::RowKind::totals);
        // The totals cover every row, the 301st too.
        QCOMPARE(t.model()->index(last, 0).data().toString(),
                 QStringLiteral("Total \u00b7 %1 rows").arg(rows));
        // 45,150 for 300 rows and 45,451 for 301. A total of the shown rows alone would give
        // 45,150 both times.
        QCOMPARE(t.model()->index(last, 1).data().toString(),
                 QStringLiteral("GHS %L1").arg(rows * (rows + 1) / 2));
        auto *noteLabel = t.table->findChild<QLabel *>(QStringLiteral("reportTable_0Note"));
        // The table's window is not shown here, so isVisible() would be false in either case;
        // isVisibleTo() tells whether the label itself is hidden.
        QCOMPARE(noteLabel->isVisibleTo(t.table), !note.isEmpty());
        if (!note.isEmpty())
            QCOMPARE(noteLabel->text(), note);
    }

    void sorting()
    {
        Table t(blockOf(
            {QStringLiteral("Name"), QStringLiteral("Qty")},
            {{"cherry", "5"}, {"apple", "\u2014"}, {"Banana", "12"}, {"date", ""}, {"elder", "1,0000"}}));
        // First choice of a column: descending; cells without a number last.
        t.sortBy(2);
        // "1,0000" counts as a number above 12 in spite of its odd grouping. Compared as texts it
        // would come below "12", as a comma sorts before a 2. The dash and the empty cell keep the
        // order they came in, and mid() leaves out the totals row.
        QCOMPARE(columnTexts(t.model(), 1).mid(0, 5), (QStringList{"1,0000", "12", "5", "\u2014", ""}));
        t.flip();
        // Ascending, the two largest take the last two places, so the 5 and the cells without a
        // number fill the first three.
        QCOMPARE(columnTexts(t.model(), 1).mid(3, 2), (QStringList{"12", "1,0000"}));
        // Another column keeps the direction: text ignoring case.
        t.sortBy(1);
        QVERIFY(t.model()->ascending());
        // By character codes "Banana" would come first, as capitals sort before small letters.
        QCOMPARE(columnTexts(t.model(), 0).mid(0, 5),
                 (QStringList{"apple", "Banana", "cherry", "date", "elder"}));
        // A refresh with fewer columns than the one sorted by: "Default".
        t.sortBy(2);
        // The table is sorted by its second column when a block with one column arrives. Keeping
        // that sort would point at a column that is gone.
        t.table->setBlock(readTable(blockOf({QStringLiteral("Name")}, {{"b"}, {"a"}})).block);
        // Model and box must agree: no sort column, entry 0 chosen, and the rows back in the
        // block's own order, b before a.
        QCOMPARE(t.model()->sortColumn(), -1);
        QCOMPARE(t.table->findChild<QComboBox *>(QStringLiteral("reportTable_0Sort"))->currentIndex(), 0);
        QCOMPARE(columnTexts(t.model(), 0).mid(0, 2), (QStringList{"b", "a"}));
    }

    void totalsRows()
    {
        // Every column a figure: no "Total · N rows" anywhere.
        Table figures(blockOf({QStringLiteral("In"), QStringLiteral("Out")}, {{"1", "2"}, {"3", "4"}}));
        // With no text column to hold a label, the first cell of the totals row carries its own
        // sum: 1 + 3 = 4, and beside it 2 + 4 = 6.
        QCOMPARE(columnTexts(figures.model(), 0).last(), QStringLiteral("4"));
        QCOMPARE(columnTexts(figures.model(), 1).last(), QStringLiteral("6"));

        // The service's own total stays last, out of the sort, and no totals row of ours.
        ui::Block block = blockOf({QStringLiteral("Branch"), QStringLiteral("Owed")},
                                  {{"East", "GHS 10"}, {"West", "GHS 30"}, {"All", "GHS 40"}});
        // Marks "All" as a total that came with the data. Sorted like the others, its 40 would
        // lead in descending order; added up like them, it would count the branches twice.
        block.rows.last().serviceTotal = true;
        Table service(block);
        service.sortBy(2);
        // The whole column is compared, not cut with mid(), so an added totals row would fail
        // here.
        QCOMPARE(columnTexts(service.model(), 0), (QStringList{"West", "East", "All"}));
        QCOMPARE(service.model()->rowKind(2), ui::BlockTableModel::RowKind::serviceTotal);
    }

    void stillTable()
    {
        const QString longText =
            QStringLiteral("A very long product name that needs more than one line to show");
        // Gives the height at a width of 500 and whether the table is dense. The document is made
        // under a parent that ends with the call, so nothing but these two values may leave it.
        const auto heightOf = [](const Cells &rows, int columns) {
            QStringList headers;
            for (int c = 0; c < columns; ++c)
                headers.append(QStringLiteral("Column %1").arg(QChar(u'a' + c)));
            QWidget parent;
            ui::BlockDocument *doc =
                stillReportTable(QStringLiteral("reportText_0"), readTable(blockOf(headers, rows)), &parent);
            return std::pair{doc->heightForWidth(500), doc->isDense()};
        };
        // Pads the row with one-letter cells, so a difference in height can come from the first
        // cell alone.
        const auto rowOf = [](const QString &first, int columns) {
            QStringList row{first};
            while (row.size() < columns)
                row.append(QStringLiteral("x"));
            return Cells{row};
        };
        // Five columns wrap a long cell; six keep it to one line.
        QVERIFY(heightOf(rowOf(longText, 5), 5).first > heightOf(rowOf(QStringLiteral("short"), 5), 5).first);
        // Same height for a long and a short first cell: the long one was not wrapped.
        QCOMPARE(heightOf(rowOf(longText, 6), 6).first, heightOf(rowOf(QStringLiteral("short"), 6), 6).first);
        QVERIFY(!heightOf(rowOf(longText, 5), 5).second);
        QVERIFY(heightOf(rowOf(longText, 6), 6).second);

        // Every column a share: every total empty, no totals row.
        QWidget parent;
        ui::BlockDocument *shares =
            stillReportTable(QStringLiteral("reportText_1"),
                             readTable(blockOf({QStringLiteral("Margin %"), QStringLiteral("Tax %")},
                                               {{"12", "5"}, {"30", "15"}})),
                             &parent);
        // Shares cannot be added up, so the sum of 12 and 30 must not appear; the list of totals
        // is empty, not a row of blank cells.
        QVERIFY(shares->totals().isEmpty());
        ui::BlockDocument *amounts =
            stillReportTable(QStringLiteral("reportText_2"),
                             readTable(blockOf({QStringLiteral("Name"), QStringLiteral("Revenue")},
                                               {{"a", "GHS 1"}, {"b", "GHS 2"}})),
                             &parent);
        // The control for the check above: a column of amounts does get its total, 1 + 2 = 3.
        // value() gives an empty cell where at() would stop the test if the list were short.
        QCOMPARE(amounts->totals().value(1).text, QStringLiteral("GHS 3"));
    }

    void columnChart()
    {
        // Two days share the largest amount, to show which one is marked.
        QList<charts::ChartPoint> points{
            {"2025-03-01", 120}, {"2025-03-02", 480}, {"2025-03-03", 480}, {"2025-03-04", 60}};
        const auto chart = shown(QStringLiteral("c"), {ChartKind::timeBars, points});
        auto *columns = chart->findChild<charts::ColumnChart *>(QStringLiteral("cColumns"));
        QCOMPARE(columns->highlighted(), std::optional<int>(1)); // the first of the two largest
        // A bar has no useful centre until the chart is laid out, so its height is waited for
        // before a pixel is read.
        QTRY_VERIFY(columns->barRect(1).height() > 10);
        QTRY_COMPARE(colourAt(columns, columns->barRect(1).center()),
                     ui::color(ui::ColorRole::chartHighlight));
        // A bar that is not the best keeps the ordinary colour, so the check above cannot pass by
        // having all bars highlighted.
        QCOMPARE(colourAt(columns, columns->barRect(0).center()), ui::color(ui::ColorRole::primary));
        const QString caption = chart->findChild<QLabel *>(QStringLiteral("cCaption"))->text();
        // 120 + 480 + 480 + 60 = 1,140, and over four days that is 285. The best day named is
        // again the first of the two.
        QVERIFY2(caption.contains(QStringLiteral("Total GHS 1,140")) &&
                     caption.contains(QStringLiteral("2025-03-02 \u00b7 GHS 480")) &&
                     caption.contains(QStringLiteral("Average GHS 285")),
                 qPrintable(caption));
        // Four columns fit in 700 pixels, so there is nothing to scroll. The chart is on screen,
        // so a false isVisible() means that the note is hidden.
        QVERIFY(!chart->findChild<QLabel *>(QStringLiteral("cColumnsNote"))->isVisible());

        // Sixty days on a narrow window scroll, with the note.
        QList<charts::ChartPoint> days;
        // Sixty columns in 500 pixels would leave about 8 pixels for each, gaps included.
        for (int i = 0; i < 60; ++i)
            days.append({QDate(2025, 1, 1).addDays(i).toString(Qt::ISODate), double(i % 7 + 1)});
        const auto scrolled = shown(QStringLiteral("s"), {ChartKind::timeBars, days}, {500, 330});
        QTRY_VERIFY(scrolled->findChild<charts::ColumnChart *>(QStringLiteral("sColumns"))->layout().scrolls);
        auto *note = scrolled->findChild<QLabel *>(QStringLiteral("sColumnsNote"));
        QTRY_VERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("Scroll sideways for the rest of the period."));

        // No points.
        const auto empty = shown(QStringLiteral("e"), {ChartKind::timeBars, {}});
        auto *emptyText = empty->findChild<QLabel *>(QStringLiteral("eColumnsEmpty"));
        QTRY_VERIFY(emptyText->isVisible());
        QCOMPARE(emptyText->text(), QStringLiteral("No data in this period."));
    }

    void rankedBars()
    {
        // Items 1 to 11 are worth 100 to 1,100, together 6,600; item 12 is worth -1,200, which
        // leaves the total of 5,400.
        QList<charts::ChartPoint> points;
        for (int i = 1; i <= 12; ++i)
            points.append({QStringLiteral("Item %1").arg(i), i == 12 ? -1200.0 : 100.0 * i});
        const auto chart = shown(QStringLiteral("r"), {ChartKind::ranking, points}, {600, 400});
        QCOMPARE(chart->findChild<QLabel *>(QStringLiteral("rRankedTotal"))->text(),
                 QStringLiteral("Total GHS 5,400  \u00b7  top 10 of 12"));
        auto *first = chart->findChild<charts::RankedBarRow *>(QStringLiteral("rRankedRow_0"));
        // Ranked by size without regard to sign: -1,200 comes before the 1,100 of item 11. By
        // plain value it would be last and fall out of the top ten.
        QCOMPARE(first->label(), QStringLiteral("Item 12"));
        QCOMPARE(first->value(), QStringLiteral("GHS -1,200"));
        QVERIFY(first->isNegative());
        // Waited for, since the row must be laid out and painted before its bar has a pixel to
        // read.
        QTRY_COMPARE(colourAt(first, first->barRect().center()), ui::color(ui::ColorRole::chartNegative));
        auto *second = chart->findChild<charts::RankedBarRow *>(QStringLiteral("rRankedRow_1"));
        QCOMPARE(colourAt(second, second->barRect().center()), ui::color(ui::ColorRole::primary));
        // The ten shown are item 12 and items 11 down to 3. Items 2 and 1 are left: 200 + 100 =
        // 300.
        QCOMPARE(chart->findChild<QLabel *>(QStringLiteral("rRankedRest"))->text(),
                 QStringLiteral("and 2 more, GHS 300 between them"));
    }

    void ring()
    {
        QList<charts::ChartPoint> points;
        // Ten equal parts, two more than the ring has sections, so a wrong base for the shares
        // would show in the legend.
        for (int i = 1; i <= 10; ++i)
            points.append({QStringLiteral("Part %1").arg(i), 10.0});
        const auto chart = shown(QStringLiteral("p"), {ChartKind::composition, points}, {500, 200});
        auto *ring = chart->findChild<charts::RingChart *>(QStringLiteral("pRing"));
        QVERIFY(ring);
        QCOMPARE(ring->sectionCount(), 8);
        const QList<QLabel *> shares = chart->findChildren<QLabel *>(QStringLiteral("pRingLegendShare"));
        QCOMPARE(shares.size(), 8);
        // Worked out over the eight shown, each share would be 12.5%. Had the last section taken
        // in the two left over, it would read 30%.
        for (QLabel *share : shares)
            QCOMPARE(share->text(), QStringLiteral("10%")); // of all ten
        // A total not above zero: "No data.", though one part is positive.
        const auto none =
            shown(QStringLiteral("n"), {ChartKind::composition, {{"a", 5}, {"b", -5}}}, {500, 200});
        auto *emptyText = none->findChild<QLabel *>(QStringLiteral("nRingEmpty"));
        QTRY_VERIFY(emptyText->isVisible());
        // 5 and -5 add up to 0, and no share can be worked out of a zero total.
        QCOMPARE(emptyText->text(), QStringLiteral("No data."));
    }

    // The reports with key figures of their own chart no table of theirs.
    void chartedReports()
    {
        // One and the same block is read under two report ids, so the difference in its chart
        // comes from the id and not from the data.
        Report report{QStringLiteral("R"), {}};
        ReportBlock block =
            tableBlock(QStringLiteral("Products"), {QStringLiteral("Product"), QStringLiteral("Revenue")});
        block.table.rows = blockOf({QStringLiteral("Product"), QStringLiteral("Revenue")}, products(3)).rows;
        report.blocks.append(block);
        QCOMPARE(readReport(report, QStringLiteral("product_sales")).blocks.first().chart.kind,
                 ChartKind::composition);
        QCOMPARE(readReport(report, QStringLiteral("category_sales")).blocks.first().chart.kind,
                 ChartKind::none);
    }

    // With TANDIVO_SHOTS_DIR set: a report with each kind of chart and a long table, at 1366x768.
    void pictures()
    {
        // Both picture tests are for looking at by eye: they need a folder that exists and compare
        // no pixels, checking little beyond the view having filled.
        const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        const auto table = [](const QString &title, const QStringList &headers, const Cells &rows) {
            ReportBlock b = tableBlock(title, headers);
            b.table.rows = blockOf(headers, rows).rows;
            return b;
        };
        // Amounts jump about between 800 and 3,199, for instance 800, 1,179 and 1,558, so the
        // columns differ in height. With 120 rows 3 days apart the dates run from 1 January to 24
        // December 2025.
        const auto dated = [](int n, int step) {
            Cells rows;
            for (int i = 0; i < n; ++i)
                rows.append({QDate(2025, 1, 1).addDays(i * step).toString(Qt::ISODate),
                             QStringLiteral("GHS %L1").arg(800 + (i * 379) % 2400)});
            return rows;
        };
        Cells methods{{"Cash", "GHS 12,400"},
                      {"Card", "GHS 6,150"},
                      {"Mobile Money", "GHS 9,870"},
                      {"Bank Transfer", "GHS 2,300"}};
        // Revenue falls by 1,400 a row from 21,000 to 4,200, and the last of the 14 is -950, to
        // get a negative bar and more rows than a ranking shows.
        Cells sellers;
        for (int i = 0; i < 14; ++i)
            sellers.append({QStringLiteral("Salesperson %1").arg(QChar(u'A' + i)),
                            QString::number(40 - i * 2),
                            QStringLiteral("GHS %L1").arg(i == 13 ? -950 : 21000 - i * 1400)});
        // More rows than the 300 a table shows, so the note under it is in the picture too.
        Cells longRows;
        for (int i = 0; i < 420; ++i)
            longRows.append({QStringLiteral("Product %1").arg(i + 1), QString::number(400 - i % 400),
                             QStringLiteral("GHS %L1").arg(12000 - i * 25),
                             QStringLiteral("%1%").arg(10 + i % 30)});
        Report report{QStringLiteral("Charts"), {}};
        report.blocks = {
            table(QStringLiteral("Revenue by Day"), {"Day", "Revenue"}, dated(31, 1)),
            table(QStringLiteral("Revenue over the year"), {"Day", "Revenue"}, dated(120, 3)),
            table(QStringLiteral("Payments by method"), {"Method", "Amount"}, methods),
            table(QStringLiteral("Salespersons"), {"Salesperson", "Orders", "Revenue"}, sellers),
            table(QStringLiteral("Products"), {"Product", "Qty", "Revenue", "Margin"}, longRows)};
        ReportView view(QStringLiteral("reportGraphical"));
        view.resize(1366, 768);
        view.show();
        // Made before showReport(), so a signal emitted during that call is counted.
        QSignalSpy filled(&view, &ReportView::filled);
        view.showReport(readReport(report, QStringLiteral("product_sales"), QStringLiteral("GHS")));
        // The view may have filled already inside showReport(). Waiting for a signal that has
        // already come would run into the timeout, so the count is looked at first.
        QVERIFY(filled.count() == 1 || filled.wait(10000));
        QTest::qWait(500);
        for (int shot = 0; shot < 5; ++shot) {
            view.scrollToBlock(shot);
            QTest::qWait(300);
            view.grab().save(dir + QStringLiteral("/report-charts-%1.png").arg(shot + 1));
        }
    }

    // Cards are made as their blocks scroll into view and only those near it
    // are kept; whichever block is scrolled to stands at the top (or the
    // last ones at the bottom) with its own title, the cards one under the
    // other without gaps or overlaps, however the heights were guessed.
    void lazyCards_data()
    {
        // The first two columns are passed on to manyBlocks(); 0 summaries means tables only.
        QTest::addColumn<int>("mixed");
        QTest::addColumn<int>("summaries");
        QTest::addColumn<int>("target");
        QTest::newRow("one shape, a middle block") << 1 << 0 << 1000;
        QTest::newRow("one shape, the last block") << 1 << 0 << 1999;
        QTest::newRow("mixed tables, a middle block") << 5 << 0 << 1333;
        // Block 1990 leaves 2 when divided by 7, so it is a table and not a summary, with 1 + 1990
        // % 4 = 3 rows.
        QTest::newRow("tables and summaries, near the end") << 4 << 7 << 1990;
        QTest::newRow("tables and summaries, the first block") << 4 << 7 << 0;
    }
    void lazyCards()
    {
        QFETCH(int, mixed);
        QFETCH(int, summaries);
        QFETCH(int, target);
        constexpr int blocks = 2000;
        ReportView view(QStringLiteral("reportGraphical"));
        view.resize(900, 700);
        view.show();
        QSignalSpy filled(&view, &ReportView::filled);
        view.showReport(readReport(manyBlocks(blocks, mixed, summaries), QStringLiteral("invoices")));
        QVERIFY(filled.count() == 1 || filled.wait(10000));
        QCOMPARE(view.blockCount(), blocks);
        // Of 2000 blocks, fewer than ten have a card before any scrolling.
        QVERIFY(view.cardCount() < 10);

        view.scrollToBlock(target);
        // Scrolling can start another round of filling, and a card is looked up once that is over.
        QTRY_VERIFY(!view.isFilling());
        // Null for a block that has no card at the moment, so it is checked before use.
        QWidget *card = view.cardOf(target);
        QVERIFY(card);
        QVERIFY(card->isVisible());
        // The wanted title comes from a report just long enough to hold the target, as the blocks
        // before it do not depend on the length.
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("reportCardTitle_%1").arg(target))->text(),
                 manyBlocks(target + 1, mixed, summaries).blocks.at(target).title);
        // A card refilled from one scrolled away holds this block's rows, under this block's names.
        const bool summary = summaries && target % summaries == summaries - 1;
        if (!summary) {
            auto *table = card->findChild<ui::BlockTable *>(QStringLiteral("reportTable_%1").arg(target));
            QVERIFY(table);
            // The body alone, without the totals row: 4 for block 1333 in a report of 1 to 5 rows.
            QCOMPARE(table->model()->bodyRowCount(), 1 + target % mixed);
            QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("Product a"));
        }
        // A card taken over from another block must be renamed, and the name must not be left on a
        // second widget.
        QCOMPARE(view.findChildren<QWidget *>(QStringLiteral("reportCard_%1").arg(target)).size(), 1);
        QScrollBar *bar = view.verticalScrollBar();
        // Away from the end the target stands 12 pixels below the top edge. At the end the bar can
        // go no further, so the card need only have its lower edge inside the view.
        if (bar->value() < bar->maximum())
            QCOMPARE(card->y(), 12);
        else
            QVERIFY(card->geometry().bottom() < view.viewport()->height());
        // The last card leaves a margin of 24 below it. bottom() of a QRect is the last row inside
        // it, hence the extra 1.
        if (target == blocks - 1)
            QCOMPARE(view.viewport()->height() - card->geometry().bottom() - 1, 24);

        // Scrolled through a long way: the cards kept stay few.
        for (int step = 0; step < 20; ++step)
            bar->setValue(bar->value() - view.viewport()->height());
        // The bar has gone up by twenty pages in one go, or to the top if that was nearer; the
        // cards are settled before they are counted.
        QTRY_VERIFY(!view.isFilling());
        QVERIFY(view.cardCount() <= 64);
        // The cards in view stand one under the other, 12 apart.
        int pairs = 0;
        // Looks at each pair of neighbours and passes over those where either has no card or a
        // hidden one.
        for (int i = 0; i + 1 < blocks; ++i) {
            QWidget *upper = view.cardOf(i);
            QWidget *lower = view.cardOf(i + 1);
            if (!upper || !lower || !upper->isVisible() || !lower->isVisible())
                continue;
            // bottom() + 1 is the first pixel below the upper card, and 12 the gap. A height
            // guessed wrongly and not corrected would show here as a gap or an overlap.
            QCOMPARE(lower->y(), upper->geometry().bottom() + 1 + 12);
            ++pairs;
        }
        // Without at least one pair the loop above would have compared nothing and still passed.
        QVERIFY(pairs >= 1);
    }

    // Cards of a long report scrolled far on take over cards scrolled away,
    // charts and all: each shows its own block's title, rows and chart.
    void refilledCardsShowTheirBlock()
    {
        constexpr int blocks = 200;
        // Even blocks: two parts as a ring; odd ones: two days as columns.
        const auto labelOf = [](int i, int row) {
            return i % 2 ? QStringLiteral("2025-03-0%1").arg(row + 1)
                         : QStringLiteral("Part %1%2").arg(i).arg(QChar(u'a' + row));
        };
        Report report{QStringLiteral("Many"), {}};
        for (int i = 0; i < blocks; ++i) {
            ReportBlock b = tableBlock(QStringLiteral("INV-%1").arg(i),
                                       {QStringLiteral("Label"), QStringLiteral("Amount")});
            for (int row = 0; row < 2; ++row) {
                // The second row is twice the first: block 61 has 62 and 124, together 186. The
                // sum is 3 * (i + 1), different for each block, and the first share is always a
                // third.
                const double amount = (i + 1) * (row + 1);
                // Here the cells carry their number beside the text, unlike those from blockOf().
                b.table.rows.append(ui::BlockRow{
                    {{labelOf(i, row), std::nullopt}, {QStringLiteral("GHS %1").arg(amount), amount}}});
            }
            report.blocks.append(b);
        }
        ReportView view(QStringLiteral("reportGraphical"));
        view.resize(900, 700);
        view.show();
        QSignalSpy filled(&view, &ReportView::filled);
        view.showReport(readReport(report, QStringLiteral("invoices"), QStringLiteral("GHS")));
        QVERIFY(filled.count() == 1 || filled.wait(10000));
        // Two long jumps, then one step to a block that was already checked as the neighbour of
        // 150.
        for (const int target : {60, 150, 151}) {
            view.scrollToBlock(target);
            QTRY_VERIFY(!view.isFilling());
            // The target and the next block, so both a ring and a column chart are checked at each
            // stop.
            for (const int i : {target, target + 1}) {
                QWidget *card = view.cardOf(i);
                QVERIFY(card);
                const QString n = QString::number(i);
                QCOMPARE(card->findChild<QLabel *>(QStringLiteral("reportCardTitle_") + n)->text(),
                         QStringLiteral("INV-%1").arg(i));
                auto *table = card->findChild<ui::BlockTable *>(QStringLiteral("reportTable_") + n);
                QVERIFY(table);
                // The first two rows are the block's own; a totals row after them is cut off.
                QCOMPARE(columnTexts(table->model(), 0).mid(0, 2),
                         QStringList({labelOf(i, 0), labelOf(i, 1)}));
                if (i % 2) {
                    auto *caption = card->findChild<QLabel *>(QStringLiteral("reportChart_") + n +
                                                              QStringLiteral("Caption"));
                    QVERIFY(caption);
                    QVERIFY2(caption->text().contains(QStringLiteral("Total GHS %1").arg(3 * (i + 1))),
                             qPrintable(caption->text()));
                    auto *columns = card->findChild<charts::ColumnChart *>(QStringLiteral("reportChart_") +
                                                                           n + QStringLiteral("Columns"));
                    QVERIFY(columns);
                    // The second day is the larger in each block, so index 1 is the one marked.
                    QCOMPARE(columns->highlighted(), std::optional<int>(1));
                } else {
                    QStringList legend;
                    for (const QLabel *l : card->findChildren<QLabel *>(QStringLiteral("reportChart_") + n +
                                                                        QStringLiteral("RingLegendLabel")))
                        legend << l->text();
                    // The whole legend is compared, so an entry left over from the card's earlier
                    // block would fail.
                    QCOMPARE(legend, QStringList({labelOf(i, 0), labelOf(i, 1)}));
                    // (i + 1) out of 3 * (i + 1) is 33% whichever block it is.
                    QCOMPARE(card->findChildren<QLabel *>(QStringLiteral("reportChart_") + n +
                                                          QStringLiteral("RingLegendShare"))
                                 .constFirst()
                                 ->text(),
                             QStringLiteral("33%"));
                }
            }
        }
        // With TANDIVO_SHOTS_DIR set: the refilled cards, to look at.
        if (const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR"); !dir.isEmpty()) {
            // Gives the last scrolled cards time to be painted before the grab.
            QTest::qWait(300);
            view.grab().save(dir + QStringLiteral("/report-refilled-cards.png"));
        }
    }

    // With TANDIVO_SHOTS_DIR set: the invoices in each layout, at the top and a few pages down.
    void invoicePictures()
    {
        const QString dir = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
        if (dir.isEmpty())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        // The answer is put together as JSON and read by the same fromJson() that the code under
        // test offers, so the pictures start from the form the service sends.
        std::string text = R"({"invoices":[)";
        for (int i = 0; i < 40; ++i) {
            text += i ? "," : "";
            // The day runs from 1 to 9 and starts again, so the "0" written before it always gives
            // two digits.
            text += "{\"number\":\"INV-" + std::to_string(1000 + i) + "\",\"date\":\"2024-03-0" +
                    std::to_string(1 + i % 9) + "T10:00:00\",\"client\":\"Customer " + std::to_string(i) +
                    "\"";
            // Invoices 0, 3, 6 and so on have neither cashier nor method, so the pictures hold
            // headings with and without them.
            if (i % 3)
                text += ",\"cashier\":\"Kofi\",\"method\":\"mobile_money\"";
            // Each is paid 150 of 150 + i, so i is still due: nothing on the first invoice, 39 on
            // the last.
            text += ",\"amount\":" + std::to_string(150 + i) + ",\"paid\":150,\"due\":" + std::to_string(i) +
                    ",\"lines\":[";
            // One, two or three lines in turn. In each, amount less cost is the margin: 50 - 30.5
            // = 19.5.
            for (int l = 0; l < 1 + i % 3; ++l)
                text += std::string(l ? "," : "") + "{\"sku\":\"SKU-" + std::to_string(l) +
                        "\",\"details\":\"Product " + std::to_string(l) +
                        "\",\"qty\":2,\"amount\":50,\"cost\":30.5,\"margin\":19.5}";
            text += "]}";
        }
        // These agree with the invoices above: 40 * 150 is the 6,000 paid, 0 to 39 add up to the
        // 780 due, and both together make 6,780. Change the loop and these must change with it.
        text +=
            R"(],"totals":{"count":40,"amount":6780,"paid":6000,"due":780,"tax":500,"cost":3000,"margin":3780}})";
        // Parsed once and shared as const, as the four layouts differ in the filter alone.
        const auto answer = std::make_shared<const InvoicesAnswer>(
            InvoicesAnswer::fromJson(json::parse(std::string_view(text)).as_object()));
        const std::pair<InvoiceLayout, const char *> layouts[] = {{InvoiceLayout::detailedNoCost, "nocost"},
                                                                  {InvoiceLayout::margins, "margins"},
                                                                  {InvoiceLayout::totals, "totals"},
                                                                  {InvoiceLayout::summary, "summary"}};
        for (const auto &[layout, name] : layouts) {
            ReportInputs in;
            in.reportId = QStringLiteral("invoices");
            in.currency = QStringLiteral("GHS");
            in.rangeLabel = QStringLiteral("This month · All locations");
            in.filters.invoiceLayout = layout;
            in.answers.invoices = answer;
            ReportWithHero built = buildReportWithHero(in);
            // Moves the report out and leaves the hero in `built`, which is then moved on to the
            // read report; the view gets both in one object.
            ReadReport read = readReport(std::move(built.report), in.reportId, in.currency);
            read.hero = std::move(built.hero);
            // A new view for each layout, so neither the scroll position nor cards from the layout
            // before get into its pictures.
            ReportView view(QStringLiteral("reportGraphical"));
            view.resize(1116, 700);
            view.show();
            QSignalSpy filled(&view, &ReportView::filled);
            view.showReport(std::move(read));
            QVERIFY(filled.count() == 1 || filled.wait(10000));
            QTest::qWait(300);
            view.grab().save(dir + QStringLiteral("/invoices-%1-top.png").arg(QLatin1String(name)));
            QScrollBar *bar = view.verticalScrollBar();
            // Three pages down, far enough for cards that were not needed at the top.
            bar->setValue(bar->value() + 3 * view.viewport()->height());
            QTest::qWait(300);
            view.grab().save(dir + QStringLiteral("/invoices-%1-down.png").arg(QLatin1String(name)));
            bar->setValue(bar->maximum());
            QTest::qWait(300);
            view.grab().save(dir + QStringLiteral("/invoices-%1-end.png").arg(QLatin1String(name)));
        }
    }
};

QTEST_MAIN(TestReportTables)
#include "tst_report_tables.moc"
