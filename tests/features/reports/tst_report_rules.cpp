// Reading numbers back out of report cells and choosing a block's chart:
// the strict test, the lenient reading, which columns are figures (a column
// of shares among them), the totals row through the numbers behind the
// cells, dated labels, the chart kind at its boundaries, the value column,
// the ranked points and the column chart's geometry over widths.
#include "features/reports/rules/chart_choice.h"
#include "features/reports/rules/table_reading.h"

#include "shared/charts/chart_geometry.h"

#include <QTest>

#include <cmath>

using namespace tandivo;
using namespace tandivo::reports;

using Cells = QList<QStringList>;
using Numbers = QList<std::optional<double>>;

// Follows a table from cell text to chart: blockOf builds a block, readTable returns it with a
// kind for each column, and the totals rule, pickChart and planChart work from those kinds. The
// strict and lenient number readings and the date test are checked alone first, since the column
// and chart rows build on them. Ranking, column geometry and axis labels take plain values and
// need no table. Most tests are rows of input and expected result placed on both sides of a limit,
// so moving a limit in the rules means moving the pair of rows around it.
Q_DECLARE_METATYPE(tandivo::reports::ChartKind)
Q_DECLARE_METATYPE(tandivo::reports::ColumnKind)

namespace {

// A block of text cells; `behind` gives the numbers the cells of `column` were made from.
ui::Block blockOf(const QStringList &headers, const Cells &rows, int column = -1, const Numbers &behind = {})
{
    // A cell gets a number when it lies in the given column and the list reaches its row. With the
    // default of -1 no column matches, so the numbers stay empty and the text is all there is to
    // read.
    ui::Block block;
    for (const QString &h : headers)
        block.columns.append({h});
    for (int r = 0; r < rows.size(); ++r) {
        ui::BlockRow row;
        for (int c = 0; c < rows.at(r).size(); ++c) {
            ui::BlockCell cell{rows.at(r).at(c), std::nullopt};
            if (c == column && r < behind.size())
                cell.number = behind.at(r);
            row.cells.append(cell);
        }
        block.rows.append(row);
    }
    return block;
}

// The view takes rows and the order to show them in; here the order is 0, 1, 2 and so on, so each
// row counts once in its own place. The rule is built from the column kinds and gives one cell per
// column when there is a label column to carry the "Total" text.
QList<ui::BlockCell> totalsOf(const ReadTable &read)
{
    QList<int> order;
    for (int i = 0; i < read.block.rows.size(); ++i)
        order.append(i);
    return totalsRule(read.kinds)(read.block.columns, ui::BlockRowsView(read.block.rows, order));
}

// Turns a list of cells into rows of one cell each, for tests that look at a single column.
Cells column(const QStringList &cells)
{
    Cells rows;
    for (const QString &c : cells)
        rows.append({c});
    return rows;
}

// Rows of a label and a value.
Cells pairs(const QStringList &labels, const QList<double> &values)
{
    // Eight decimals keep the near-equal values of the chart rows apart: 5 + 5e-8 is written
    // 5.00000005, where the usual six digits would give 5. There must be at least as many values
    // as labels, or the read runs past the list.
    Cells rows;
    for (int i = 0; i < labels.size(); ++i)
        rows.append({labels.at(i), QString::number(values.at(i), 'f', 8)});
    return rows;
}

QStringList days(int n)
{
    // Real calendar days from 1 January 2025 on, so longer lists cross into February: days(46)
    // ends on 2025-02-15. Each label passes the date test.
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(QDate(2025, 1, 1).addDays(i).toString(Qt::ISODate));
    return out;
}

QList<double> rising(int n)
{
    // Values 10, 11, 12 and on: positive and all different, so neither a flat series nor a
    // negative value sways the chart kind and the labels and count decide it.
    QList<double> out;
    for (int i = 0; i < n; ++i)
        out.append(10 + i);
    return out;
}

} // namespace

class TestReportRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void strictTest_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        // The whole text has to be an amount. A code such as GHS or USD may stand in front, with
        // or without a space, but "Total 5" and "Ghana 5" fail. Commas must part groups of three,
        // so "1,23" and "1,0000" fail, and a point needs digits after it, so "12." fails. Blanks
        // at the ends do not count.
        const QList<std::pair<const char *, bool>> cases{
            {"GHS 1,234.50", true}, {"-12", true},       {"45.5%", true},
            {"12 %", true},         {" 12% ", true},     {"\u20ac3", true},
            {"USD12", true},        {"1,234,567", true}, {"%", false},
            {"1,23", false},        {"1,0000", false},   {"12 kg", false},
            {"Total 5", false},     {"Ghana 5", false},  {"2025-03-14", false},
            {"\u2014", false},      {"", false},         {"12.", false},
            {"GHS -1,200.00", true}};
        // An empty text cannot name its row in a readable way, so that row is called "empty".
        for (const auto &[text, numeric] : cases)
            QTest::newRow(text[0] ? text : "empty") << QString::fromUtf8(text) << numeric;
    }
    void strictTest()
    {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QCOMPARE(isNumericCell(text), numeric);
    }

    // The lenient reading takes what digits, point and minus give once the rest is passed over, so
    // "3 of 5" reads as 35 and "1,0000" as 10000. Brackets do not make a value negative: "(45)" is
    // 45. A date or "1.2.3" still gives no number, which keeps such cells out of the sums.
    void lenientReading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("value");
        QTest::newRow("money") << "GHS 1,234.50" << true << 1234.5;
        QTest::newRow("brackets") << "(45)" << true << 45.0;
        QTest::newRow("minus before the code") << "-GHS 7" << true << -7.0;
        QTest::newRow("share") << "12%" << true << 12.0;
        QTest::newRow("words between") << "3 of 5" << true << 35.0;
        QTest::newRow("groups not of three") << "1,0000" << true << 10000.0;
        QTest::newRow("point first") << ".5" << true << 0.5;
        QTest::newRow("point last") << "5." << true << 5.0;
        QTest::newRow("dash") << "\u2014" << false << 0.0;
        QTest::newRow("n/a") << "n/a" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("a lone minus and point") << "-." << false << 0.0;
        QTest::newRow("a date") << "2025-03-14" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
    }
    void lenientReading()
    {
        QFETCH(QString, text);
        QFETCH(bool, reads);
        QFETCH(double, value);
        const std::optional<double> n = readCellNumber(text);
        // Whether there is a value is checked first. The 0.0 in rows that do not read is a filler
        // and is not compared.
        QCOMPARE(n.has_value(), reads);
        if (reads)
            QCOMPARE(*n, value);
    }

    void columnKinds_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<ColumnKind>("kind");
        // Dashes and blanks are left out of the count, so this column has two numeric cells in
        // three and is a number column. The next row, with one in two, is text, so the limit lies
        // above a half.
        QTest::newRow("two of three count")
            << "Qty" << QStringList{"1", "2", "x", "\u2014", ""} << ColumnKind::number;
        QTest::newRow("one of two") << "Qty" << QStringList{"1", "x"} << ColumnKind::text;
        QTest::newRow("only dashes and blanks")
            << "Qty" << QStringList{"\u2014", " ", ""} << ColumnKind::text;
        // A percent sign in the header is enough, even over plain figures. Without it the cells
        // decide: one share beside an amount leaves the column a number column, so it can still be
        // summed.
        QTest::newRow("share in the header") << "Margin %" << QStringList{"12", "30"} << ColumnKind::percent;
        // The selling prices' "Margin": shares in the cells, none in the header.
        QTest::newRow("shares in every cell")
            << "Margin" << QStringList{"12.0%", "30.5%", "\u2014"} << ColumnKind::percent;
        QTest::newRow("one share among amounts")
            << "Profit" << QStringList{"12%", "GHS 30"} << ColumnKind::number;
        QTest::newRow("names") << "Product" << QStringList{"Rice", "Oil"} << ColumnKind::text;
    }
    void columnKinds()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, cells);
        QFETCH(ColumnKind, kind);
        QCOMPARE(readTable(blockOf({header}, column(cells))).kinds, QList<ColumnKind>{kind});
    }

    // The totals row of a label column and a figure column, through the rule the tables use.
    void totals_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<Numbers>("behind");
        QTest::addColumn<QStringList>("totals");
        // Writes the plural and nothing else, so the row with a single line spells out "1 row"
        // itself.
        const auto rows = [](int n) { return QStringLiteral("Total \u00b7 %1 rows").arg(n); };
        // The first cell gives the sum its code and its two decimals: 1,000.00 + 250.5 is 1250.5
        // and is written "GHS 1,250.50".
        QTest::newRow("format of the first cell") << "Revenue" << QStringList{"GHS 1,000.00", "GHS 250.5"}
                                                  << Numbers{} << QStringList{rows(2), "GHS 1,250.50"};
        // The dash adds nothing but its row is counted, hence "3 rows". The format comes from "GHS
        // 80", the first cell that reads, so 100.25 is written without decimals.
        QTest::newRow("a dash passed over, whole units")
            << "Revenue" << QStringList{"\u2014", "GHS 80", "GHS 20.25"} << Numbers{}
            << QStringList{rows(3), "GHS 100"};
        // Two strictly numeric cells in three make this a number column, and the lenient reading
        // then takes 12.5 from "12.5 kg", giving 15.5. The expected four decimals match the four
        // characters after the point in that first cell, and the unit is not carried over.
        QTest::newRow("decimals of a unit behind")
            << "Weight" << QStringList{"12.5 kg", "1", "2"} << Numbers{} << QStringList{rows(3), "15.5000"};
        // The minus stands between the code and the digits in the result, as it does in the cells:
        // -1,500 + 300 is -1,200.
        QTest::newRow("a negative sum") << "Profit" << QStringList{"GHS -1,500.00", "GHS 300.00"} << Numbers{}
                                        << QStringList{rows(2), "GHS -1,200.00"};
        // Shares are not added up, as 42 would mean nothing. The cell stays but is blank, so the
        // totals row keeps one cell per column.
        QTest::newRow("share in the header")
            << "Margin %" << QStringList{"12", "30"} << Numbers{} << QStringList{rows(2), ""};
        QTest::newRow("shares in the cells")
            << "Margin" << QStringList{"12.0%", "30.5%"} << Numbers{} << QStringList{rows(2), ""};
        // Whole-unit texts of 0.4 each: the texts add up to 3, the numbers to 1.2.
        QTest::newRow("the numbers behind the texts")
            << "Revenue" << QStringList{"GHS 0", "GHS 0", "GHS 0"} << Numbers{0.4, 0.4, 0.4}
            << QStringList{rows(3), "GHS 1"};
        QTest::newRow("one row") << "Revenue" << QStringList{"GHS 5"} << Numbers{}
                                 << QStringList{QStringLiteral("Total \u00b7 1 row"), "GHS 5"};
        // Without rows there is no figure to sum and no cell to take a format from, so the cell is
        // blank and not a zero.
        QTest::newRow("no rows") << "Revenue" << QStringList{} << Numbers{} << QStringList{rows(0), ""};
    }
    void totals()
    {
        QFETCH(QString, header);
        QFETCH(QStringList, cells);
        QFETCH(Numbers, behind);
        QFETCH(QStringList, totals);
        Cells rows;
        // The labels "Product a", "Product b" are plain text, which makes the first column the
        // label column and so the place for the "Total" text.
        for (int i = 0; i < cells.size(); ++i)
            rows.append({QStringLiteral("Product ") + QChar(u'a' + i), cells.at(i)});
        const ReadTable read = readTable(blockOf({QStringLiteral("Item"), header}, rows, 1, behind));
        QStringList texts;
        for (const ui::BlockCell &c : totalsOf(read))
            texts.append(c.text);
        QCOMPARE(texts, totals);
    }

    void everyColumnAFigure()
    {
        // No label column: no "Total" cell.
        const ReadTable all =
            readTable(blockOf({QStringLiteral("A"), QStringLiteral("B")}, {{"1", "2"}, {"3", "4"}}));
        // -1 means that no column holds labels. Both cells are then free for sums, 1 + 3 and 2 +
        // 4, and no row count is written.
        QCOMPARE(labelColumn(all.kinds), -1);
        QStringList texts;
        for (const ui::BlockCell &c : totalsOf(all))
            texts.append(c.text);
        QCOMPARE(texts, (QStringList{"4", "6"}));
    }

    void datedLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("dated");
        // A bare year counts from 1900 to 2100, both included, so other four-digit figures are not
        // taken for dates. Months are the three-letter short form: "Mar 2025" passes and "March
        // 2025" does not. Numbers alone must be year first with hyphens, so "2025/03/14" fails
        // although "5/Mar" passes.
        const QList<std::pair<const char *, bool>> cases{{"1899", false},
                                                         {"1900", true},
                                                         {"2100", true},
                                                         {"2101", false},
                                                         {"2025-03", true},
                                                         {"2025-03-14", true},
                                                         {" 2025-03-14 ", true},
                                                         {"14 Mar", true},
                                                         {"5/Mar", true},
                                                         {"05-Mar-2025", true},
                                                         {"Mar 2025", true},
                                                         {"Mar-2025", true},
                                                         {"March 2025", false},
                                                         {"2025/03/14", false},
                                                         {"Rice", false},
                                                         {"123 Main", false},
                                                         {"", false}};
        for (const auto &[text, dated] : cases)
            QTest::newRow(text[0] ? text : "empty") << QString::fromUtf8(text) << dated;
    }
    void datedLabels()
    {
        QFETCH(QString, text);
        QFETCH(bool, dated);
        QCOMPARE(looksLikeDate(text), dated);
    }

    void chartKind_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<Cells>("rows");
        QTest::addColumn<ChartKind>("kind");
        const QStringList dv{QStringLiteral("Day"), QStringLiteral("Revenue")};
        const QStringList names{"a", "b", "c", "d", "e", "f", "g"};
        QTest::newRow("no rows") << dv << Cells{} << ChartKind::none;
        QTest::newRow("one row") << dv << pairs({"a"}, {5}) << ChartKind::none;
        // The spread is 5e-8 here and 1.5e-7 in the next row, on either side of the 1e-7 below
        // which values count as equal and there is nothing to chart.
        QTest::newRow("flat within 1e-7") << dv << pairs({"a", "b"}, {5, 5 + 5e-8}) << ChartKind::none;
        QTest::newRow("1e-7 apart") << dv << pairs({"a", "b"}, {5, 5 + 1.5e-7}) << ChartKind::composition;
        // 45 points are the most drawn as bars over time; from 46 on the same dated data becomes a
        // line.
        QTest::newRow("45 days") << dv << pairs(days(45), rising(45)) << ChartKind::timeBars;
        QTest::newRow("46 days") << dv << pairs(days(46), rising(46)) << ChartKind::timeLine;
        // Eight dated labels in ten are not enough for a time chart and nine are, so a stray label
        // or two does not hide a time series in a long table. Ten rows are also too many for a
        // composition, which leaves the ranking.
        QStringList eight = days(8) + QStringList{"x", "y"};
        QTest::newRow("8 of 10 dated") << dv << pairs(eight, rising(10)) << ChartKind::ranking;
        QStringList nine = days(9) + QStringList{"x"};
        QTest::newRow("9 of 10 dated") << dv << pairs(nine, rising(10)) << ChartKind::timeBars;
        // A composition takes up to six parts and none below zero. A part of zero is allowed,
        // while the next rows show that one negative value or a seventh part turns the same data
        // into a ranking.
        QTest::newRow("six parts") << dv << pairs(names.mid(0, 6), {3, 0, 7, 1, 2, 5})
                                   << ChartKind::composition;
        QTest::newRow("six with a negative")
            << dv << pairs(names.mid(0, 6), {3, 0, -7, 1, 2, 5}) << ChartKind::ranking;
        QTest::newRow("seven parts") << dv << pairs(names, {3, 0, 7, 1, 2, 5, 4}) << ChartKind::ranking;
        QTest::newRow("all negative") << dv << pairs(names.mid(0, 3), {-3, -1, -7}) << ChartKind::ranking;
        QTest::newRow("every column a figure")
            << QStringList{"A", "B"} << Cells{{"1", "2"}, {"3", "4"}} << ChartKind::none;
        // A share column is not used as the value column, so with no other figure in the table
        // there is nothing to draw. The next row shows the same when the percent signs are in the
        // cells instead.
        QTest::newRow("the only figure a share")
            << QStringList{"Name", "Margin %"} << Cells{{"a", "12"}, {"b", "40"}} << ChartKind::none;
        QTest::newRow("shares in the cells")
            << QStringList{"Name", "Margin"} << Cells{{"a", "12.0%"}, {"b", "40.0%"}} << ChartKind::none;
        QTest::newRow("sums of zero") << dv << pairs({"a", "b"}, {0, 0}) << ChartKind::none;
    }
    void chartKind()
    {
        QFETCH(QStringList, headers);
        QFETCH(Cells, rows);
        QFETCH(ChartKind, kind);
        const ReadTable read = readTable(blockOf(headers, rows));
        // Comparing the names first makes a failure print the kind in words. The plan is then
        // checked against the same expected kind, so pickChart and planChart cannot drift apart.
        QCOMPARE(chartKindName(pickChart(headers, read.kinds, read.block.rows)), chartKindName(kind));
        const ChartPlan plan = planChart(headers, read);
        QCOMPARE(plan.kind, kind);
        // Holds both ways: a plan without a chart has no points, and any other kind must come with
        // some.
        QCOMPARE(plan.points.isEmpty(), kind == ChartKind::none);
    }

    void valueColumn_data()
    {
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<Cells>("rows");
        QTest::addColumn<int>("label");
        QTest::addColumn<int>("value");
        // The sums are 3 for Qty and 150 for Revenue, so column 2 is charted although Qty stands
        // nearer to the label.
        QTest::newRow("the largest sum") << QStringList{"Name", "Qty", "Revenue"}
                                         << Cells{{"a", "1", "GHS 100"}, {"b", "2", "GHS 50"}} << 0 << 2;
        // In and Out both add up to 4. The left one wins, which keeps the choice steady when sums
        // tie.
        QTest::newRow("equal sums: the leftmost")
            << QStringList{"Name", "In", "Out"} << Cells{{"a", "3", "1"}, {"b", "1", "3"}} << 0 << 1;
        // Sizes are added, not signed values: 500 + 90 is 590 against 3. By signed sum the losses
        // would come last and Qty would be drawn.
        QTest::newRow("negative amounts by size")
            << QStringList{"Name", "Qty", "Loss"} << Cells{{"a", "1", "-500"}, {"b", "2", "-90"}} << 0 << 2;
        // The shares add up to 170 and the profits to 9, yet Profit is chosen, so percent columns
        // must be left out before the sums are compared.
        QTest::newRow("a larger share passed over")
            << QStringList{"Name", "Margin", "Profit"} << Cells{{"a", "90.0%", "5"}, {"b", "80.0%", "4"}} << 0
            << 2;
        // The label is found by its kind and not by its place, so it may stand to the right of the
        // figures.
        QTest::newRow("the label after figures")
            << QStringList{"Qty", "Name"} << Cells{{"1", "a"}, {"2", "b"}} << 1 << 0;
    }
    void valueColumn()
    {
        QFETCH(QStringList, headers);
        QFETCH(Cells, rows);
        QFETCH(int, label);
        QFETCH(int, value);
        const ReadTable read = readTable(blockOf(headers, rows));
        QCOMPARE(chartLabelColumn(read.kinds), label);
        QCOMPARE(chartValueColumn(headers, read.block.rows, read.kinds), value);
    }

    // Values are the numbers behind the cells: whole-unit texts chart their true values.
    void chartPointsFromTheNumbersBehind()
    {
        const QStringList headers{QStringLiteral("Name"), QStringLiteral("Revenue")};
        // Read from the texts, the first two points would be 0 and 1 instead of 0.4 and 0.6. The
        // third cell has neither a number behind it nor one in its text, so its row yields no
        // point. Two numeric cells in three still make the column a figure.
        const ReadTable read = readTable(blockOf(headers, {{"a", "GHS 0"}, {"b", "GHS 1"}, {"c", "n/a"}}, 1,
                                                 Numbers{0.4, 0.6, std::nullopt}));
        const ChartPlan plan = planChart(headers, read);
        QCOMPARE(plan.kind, ChartKind::composition);
        QCOMPARE(plan.points, (QList<charts::ChartPoint>{{"a", 0.4}, {"b", 0.6}}));
    }

    void rankedAndFigures()
    {
        QList<charts::ChartPoint> points;
        // Odd values are positive and even ones negative, so a ranking by signed value would
        // differ from one by size. By size -12 comes first, then 11, -10, 9 and on down to 3 as
        // the tenth.
        for (int i = 1; i <= 12; ++i)
            points.append({QString::number(i), i % 2 ? double(i) : -double(i)});
        points.append({QStringLiteral("zero"), 0});
        const RankedPoints r = rankPoints(points);
        QCOMPARE(r.top.size(), 10);
        QCOMPARE(r.top.first().value, -12.0);
        QCOMPARE(r.maxAbs, 12.0);
        // The rest: the zero and the two smallest by size, 1 and -2.
        QCOMPARE(r.restCount, 3);
        QCOMPARE(r.restSum, -1.0);
        // The total covers the rest as well as the top: the ten shown add up to -5 and the rest to
        // -1.
        QCOMPARE(r.total, -6.0);
        const ChartFigures f = chartFigures({{"a", 5}, {"b", 9}, {"c", 9}, {"d", -3}});
        // b and c tie at 9 and the first of them, index 1, is the best. The negative value counts
        // in full: 5 + 9 + 9 - 3 is 20, and over four points the average is 5.
        QCOMPARE(f.best, 1);
        QCOMPARE(f.total, 20.0);
        QCOMPARE(f.average, 5.0);
    }

    void columnGeometry_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("avail");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<double>("barWidth");
        QTest::addColumn<double>("chartWidth");
        QTest::addColumn<int>("labelStep");
        // The usable width is 500 - 46 = 454, which holds 25 columns of at least 18 each. When
        // they fit, the columns share it, 454 / 25 = 18.16, and 8 of that is the gap. This is the
        // last count that fits at this width.
        QTest::newRow("25 fill 500") << 500.0 << 25 << 454.0 << 25 << false << 454.0 / 25 - 8 << 500.0 << 3;
        // One column more than the capacity switches to scrolling. Bars are then fixed at 14 in
        // steps of 22, and the chart grows past the view: 26 * 22 + 46 = 618.
        QTest::newRow("26 scroll on 500") << 500.0 << 26 << 454.0 << 25 << true << 14.0 << 618.0 << 3;
        // A label step of 7 over 60 columns leaves 9 labels along the whole scrolling chart.
        QTest::newRow("60 days on 500") << 500.0 << 60 << 454.0 << 25 << true << 14.0 << 60 * 22 + 46.0 << 7;
        // The equal share would be 1320 / 3 - 8 = 432, so the cap of 34 sets the bar and the chart
        // stays as wide as the view.
        QTest::newRow("a few, wide bars kept to 34")
            << 1366.0 << 3 << 1320.0 << 73 << false << 34.0 << 1366.0 << 1;
        // 454 / 24 - 8 is 10.9166..., just above the lower limit of 10, so the computed width
        // stands.
        QTest::newRow("many, narrow bars kept to 10")
            << 500.0 << 24 << 454.0 << 25 << false << 10.916666666666666 << 500.0 << 3;
        // 150 - 46 would leave 104, but the usable width does not go below 120. That gives room
        // for 6 columns, each with 120 / 6 - 8 = 12 for its bar.
        QTest::newRow("very narrow") << 150.0 << 6 << 120.0 << 6 << false << 12.0 << 150.0 << 3;
        QTest::newRow("very narrow, scrolling")
            << 100.0 << 7 << 120.0 << 6 << true << 14.0 << 7 * 22 + 46.0 << 4;
        QTest::newRow("a year of days")
            << 1000.0 << 366 << 954.0 << 53 << true << 14.0 << 366 * 22 + 46.0 << 20;
    }
    void columnGeometry()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        const charts::ColumnLayout l = charts::columnLayout(width, count);
        QTEST(l.avail, "avail");
        QTEST(l.capacity, "capacity");
        QTEST(l.scrolls, "scrolls");
        QFETCH(double, barWidth);
        // The bar width comes from a division and is written here as a quotient or a long decimal,
        // so it is compared within 1e-9. The other widths are whole numbers and go through QTEST.
        QVERIFY2(std::abs(l.barWidth - barWidth) < 1e-9, qPrintable(QString::number(l.barWidth)));
        QTEST(l.chartWidth, "chartWidth");
        QTEST(l.labelStep, "labelStep");
    }

    void axisLabels_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        // A label of ten characters or more loses its first five, which for a day is the year and
        // its hyphen. The next rows hold the limit: "Mar 2025." has nine characters and stays
        // whole.
        QTest::newRow("a day") << "2025-03-14"
                               << "03-14";
        QTest::newRow("a month") << "2025-03"
                                 << "2025-03";
        QTest::newRow("nine characters") << "Mar 2025."
                                         << "Mar 2025.";
        // The same cut applies to names: "Rice " is five characters, so "50kg bag" is what remains
        // under the column.
        QTest::newRow("a long name") << "Rice 50kg bag"
                                     << "50kg bag";
    }
    void axisLabels()
    {
        QFETCH(QString, label);
        QTEST(axisLabelText(label), "shown");
    }
};

// Runs without an application object, so nothing tested here may come to depend on an event loop,
// fonts or widgets.
QTEST_APPLESS_MAIN(TestReportRules)
#include "tst_report_rules.moc"
