// The charts: their geometry as tables of cases, then each chart drawn
// offscreen and grabbed, its colours looked up where the geometry says they
// are (the highlighted column, the line and its area, the ring's sections,
// a ranked bar). With TANDIVO_SHOTS_DIR set, each is also pictured there at
// 1366x768, with the block tables and the time picker.
#include "shared/charts/chart_geometry.h"
#include "shared/charts/column_chart.h"
#include "shared/charts/line_chart.h"
#include "shared/charts/ranked_bar.h"
#include "shared/charts/ring_chart.h"

#include "core/format.h"
#include "shared/pickers/time_picker.h"
#include "shared/ui/block_document.h"
#include "shared/ui/block_table.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>

#include <cmath>
#include <functional>

using namespace tandivo;
using namespace tandivo::charts;

namespace {

// Each label is the prefix and the position counted from 1, padded to two digits: the third value
// gets "2026-03-03". The labels are plain text and not checked as dates, so 60 values run on to
// "2026-03-60".
QList<ChartPoint> pointsOf(const QList<double> &values, const QString &prefix = QStringLiteral("2026-03-"))
{
    QList<ChartPoint> points;
    for (int i = 0; i < values.size(); ++i)
        points.append({prefix + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), values.at(i)});
    return points;
}

// The colour `alpha` of `ink` makes over `ground`.
QColor over(const QColor &ink, int alpha, const QColor &ground)
{
    // Adding 127 before the division by 255 rounds to the nearest whole channel value instead of
    // cutting down. Black at alpha 31 over white gives (0 * 31 + 255 * 224 + 127) / 255 = 224.
    const auto mix = [alpha](int a, int b) { return (a * alpha + b * (255 - alpha) + 127) / 255; };
    return QColor(mix(ink.red(), ground.red()), mix(ink.green(), ground.green()), mix(ink.blue(), ground.blue()));
}

// Compares channel by channel, so every one of red, green and blue must lie within the tolerance;
// a large difference in one is not evened out by the others. Alpha is not looked at.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QString described(const QColor &c)
{
    return c.name();
}

// A white page holding `content`, shown and laid out.
struct Page
{
    explicit Page(QWidget *content, QSize size = {700, 420})
    {
        // The background is painted in a known surface colour so that grabbed pixels can be
        // compared with theme colours, whatever the platform's own window colour is.
        window.setAutoFillBackground(true);
        QPalette p = window.palette();
        p.setColor(QPalette::Window, ui::color(ui::ColorRole::surface));
        window.setPalette(p);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(24, 24, 24, 24);
        // The window becomes the parent and so the owner: content made with new in a test is
        // deleted when the Page goes out of scope. Pointers to it must not be used after that.
        content->setParent(&window);
        column->addWidget(content);
        // The stretch takes the spare height, so the content sits at the top. Its width is the
        // window's less the two margins: 700 - 48 = 652 by default.
        column->addStretch(1);
        window.resize(size);
        window.show();
        // Handles the events already queued by show() and the layout. What needs longer to settle
        // is waited for in the tests themselves with QTRY_ macros.
        QCoreApplication::processEvents();
    }
    QWidget window;
};

} // namespace

// The slots with a _data partner run once per row, and QFETCH finds a column by its name and type,
// so both must match the addColumn calls. The drawing tests share one order: switch animation off,
// set the points, put the chart in a Page, wait until its geometry is there, grab it, then look up
// colours at the places the chart itself reports.
class TestCharts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnLayout_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("avail");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<double>("barWidth");
        QTest::addColumn<double>("chartWidth");
        QTest::addColumn<int>("labelStep");
        // 46 of the width goes to the axis: 500 - 46 = 454. Shared by 25 columns that is 18.16
        // each, and less a gap of 8 the bar is 10.16 wide. This is the last count that fits, so
        // the chart keeps the given width.
        QTest::newRow("25 fill the width") << 500.0 << 25 << 454.0 << 25 << false << 454.0 / 25 - 8 << 500.0 << 3;
        // One column more turns to fixed sizes: bars of 14 with a gap of 8, so 22 a column, and a
        // chart of 26 * 22 + 46 = 618, wider than the 500 given.
        QTest::newRow("26 scroll") << 500.0 << 26 << 454.0 << 25 << true << 14.0 << 26 * 22.0 + 46 << 3;
        // An equal share would make each bar 454 / 3 - 8, about 143 wide; the upper bound of 34
        // applies instead.
        QTest::newRow("few: bars at most 34") << 500.0 << 3 << 454.0 << 25 << false << 34.0 << 500.0 << 1;
        // 100 - 46 would leave 54, so the lower bound of 120 for the available width applies. Six
        // columns then get 120 / 6 - 8 = 12 each, though the chart width stays 100.
        QTest::newRow("very narrow") << 100.0 << 6 << 120.0 << 6 << false << 12.0 << 100.0 << 3;
        QTest::newRow("very narrow, 7 scroll") << 100.0 << 7 << 120.0 << 6 << true << 14.0 << 7 * 22.0 + 46 << 4;
        // The expected steps fit a count divided by the labels there is room for, rounded up: nine
        // at 454, so 60 / 9 becomes 7, and two at 120, so the 7 columns above get 4.
        QTest::newRow("60 days: a label every 7th") << 500.0 << 60 << 454.0 << 25 << true << 14.0 << 60 * 22.0 + 46
                                                     << 7;
        // No columns must not lead to a division by zero: the bar takes its upper bound and the
        // label step stays at 1.
        QTest::newRow("none") << 500.0 << 0 << 454.0 << 25 << false << 34.0 << 500.0 << 1;
    }
    void columnLayout()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(double, avail);
        QFETCH(int, capacity);
        QFETCH(bool, scrolls);
        QFETCH(double, barWidth);
        QFETCH(double, chartWidth);
        QFETCH(int, labelStep);
        // The namespace is needed here, since inside the class the plain name finds this test
        // method and not the function under test.
        const ColumnLayout l = charts::columnLayout(width, count);
        QCOMPARE(l.avail, avail);
        QCOMPARE(l.capacity, capacity);
        QCOMPARE(l.scrolls, scrolls);
        QCOMPARE(l.barWidth, barWidth);
        QCOMPARE(l.chartWidth, chartWidth);
        QCOMPARE(l.labelStep, labelStep);
    }

    void valueAxes_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("headroomMin");
        QTest::addColumn<double>("headroomMax");
        QTest::addColumn<double>("roundedMax"); // by 20, 100 when nothing is above 0
        // Headroom is 18% above the largest value, while the rounded maximum goes up to the next
        // multiple of 20: 72.5 gives 85.55 for the one and 80 for the other.
        QTest::newRow("positive") << QList<double>{3, 72.5, 10} << 0.0 << 72.5 * 1.18 << 80.0;
        // A value already on a multiple of 20 stays there and is not pushed up to 120.
        QTest::newRow("a hundred") << QList<double>{100} << 0.0 << 118.0 << 100.0;
        QTest::newRow("just above zero") << QList<double>{0.1} << 0.0 << 0.1 * 1.18 << 20.0;
        // A value below zero pulls the start of the headroom range down to it. The rounded range
        // starts at 0 all the same, which the slot checks for each row.
        QTest::newRow("a negative") << QList<double>{-2, 7} << -2.0 << 7 * 1.18 << 20.0;
        // With nothing above zero there is no maximum to scale from, so fixed ones stand in, 1 and
        // 100. They keep the range from having no height.
        QTest::newRow("nothing above zero") << QList<double>{0, -3} << -3.0 << 1.0 << 100.0;
        QTest::newRow("none") << QList<double>{} << 0.0 << 1.0 << 100.0;
    }
    void valueAxes()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, headroomMin);
        QFETCH(double, headroomMax);
        QFETCH(double, roundedMax);
        const ValueRange h = headroomRange(values);
        QCOMPARE(h.min, headroomMin);
        QCOMPARE(h.max, headroomMax);
        const ValueRange r = roundedRange(values, 20, 100);
        QCOMPARE(r.min, 0.0);
        QCOMPARE(r.max, roundedMax);
        // Ticks lie within the range and start at its start.
        const QList<double> ticks = axisTicks(h, 4);
        QVERIFY(!ticks.isEmpty());
        QCOMPARE(ticks.first(), h.min);
        // The last tick may fall short of the maximum, since 1.18 times a value seldom lies on a
        // tick; it must not go past it.
        QVERIFY(ticks.last() <= h.max);
        QVERIFY(ticks.size() >= 2 || h.max == h.min);
        // A quarter of the maximum gives five ticks for every row, both ends included: for 80 the
        // step is 20, with ticks at 0, 20, 40, 60 and 80.
        QCOMPARE(axisTicks(r, r.max / 4).size(), 5);
    }

    void figures_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("compact");
        QTest::newRow("hundreds") << 950.0 << "950";
        QTest::newRow("zero") << 0.0 << "0";
        // One decimal is kept and halves go up: 2.25 becomes 2.3. A decimal of zero is dropped, as
        // the 2B further down shows.
        QTest::newRow("a fraction") << 2.25 << "2.3";
        QTest::newRow("thousands") << 1234.0 << "1.2K";
        QTest::newRow("tens of thousands") << 15300.0 << "15.3K";
        // From 100 of a unit upwards the decimal goes: 250.4 thousand is written 250K, while 15.3
        // thousand keeps its decimal.
        QTest::newRow("hundreds of thousands") << 250400.0 << "250K";
        // 999.95 thousand would round to 1000K, so the unit has to be chosen with the rounding in
        // mind and not from the raw value alone.
        QTest::newRow("up to the next unit") << 999950.0 << "1M";
        QTest::newRow("millions") << 3400000.0 << "3.4M";
        QTest::newRow("billions") << 2e9 << "2B";
        QTest::newRow("negative") << -1500.0 << "-1.5K";
    }
    void figures()
    {
        QFETCH(double, value);
        QFETCH(QString, compact);
        QCOMPARE(compactNumber(value), compact);
    }

    void rankedAndShares()
    {
        // The fill is the size of the value over the largest, without its sign: 40 / 80. It is
        // held to 1 at the top, and a largest value of 0 gives 0 instead of a division by zero.
        QCOMPARE(rankFill(-40, 80), 0.5);
        QCOMPARE(rankFill(120, 80), 1.0);
        QCOMPARE(rankFill(5, 0), 0.0);
        QCOMPARE(barLength(0, 200, 2), 2.0); // a value of 0 still shows
        QCOMPARE(barLength(0.5, 200, 2), 100.0);
        QCOMPARE(barLength(1, 1, 2), 1.0);   // never past the track
        // Shares of all values, halves away from zero.
        QCOMPARE(wholeShares({1, 1, 2}), (QList<int>{25, 25, 50}));
        // 12.5 and 87.5 both round up, so the shares add up to 101. Each is rounded on its own and
        // nothing is evened out to reach 100.
        QCOMPARE(wholeShares({1, 7}), (QList<int>{13, 88}));
        // The values cancel out to a total of 0, and the shares are then 0 instead of a division
        // by it.
        QCOMPARE(wholeShares({5, -5}), (QList<int>{0, 0}));
        QCOMPARE(indexOfLargest({3, 9, 9, 1}), 1); // the first of equals
        QCOMPARE(indexOfLargest({}), -1);
        const RingSizes ring = ringSizes(150, 40, 32);
        // Both sizes are fractions of the side of 150. The numbers fit an outer diameter of 2 *
        // (32 + 40) = 144 round a hole of 2 * 32 = 64.
        QCOMPARE(ring.pieSize, 144.0 / 150);
        QCOMPARE(ring.holeSize, 64.0 / 150);
        QCOMPARE(labelStep(60, 6), 10);
        QCOMPARE(labelStep(5, 6), 1);
        // A label is shown at positions that are multiples of the step, counted from 0: 14 is one
        // for a step of 7 and 15 is not.
        QVERIFY(labelShown(14, 7) && !labelShown(15, 7));
    }

    // The highlighted column in the highlight colour, the others in the
    // primary colour, each where its geometry says.
    void theHighlightedColumn()
    {
        auto *chart = new ColumnChart(QStringLiteral("sales"));
        // With animation on, the grab could catch columns that are still growing, and the heights
        // and colours looked up would depend on timing.
        chart->setAnimated(false);
        // 300 stands here twice on purpose of the check: the first, column 2, is highlighted, and
        // column 3 must keep the primary colour although it is as tall.
        const QList<double> values{120, 80, 300, 300, 40, 210};
        chart->setPoints(pointsOf(values), indexOfLargest(values));
        Page page(chart);
        // The bars have their place only once the chart is laid out, so this polls until the
        // tallest one has a real height. Reading the rectangles earlier could give empty ones.
        QTRY_VERIFY(chart->barRect(2).height() > 10);
        QCOMPARE(chart->highlighted(), std::optional<int>(2));
        QCOMPARE(chart->layout().scrolls, false);
        // Widget positions are used below as image positions without scaling, which holds for a
        // device pixel ratio of 1.
        const QImage image = chart->grab().toImage();
        for (int i = 0; i < values.size(); ++i) {
            const QRectF bar = chart->barRect(i);
            // Bars share the width equally and stand on the same base.
            QCOMPARE(bar.bottom(), chart->barRect(0).bottom());
            const QColor want = ui::color(i == 2 ? ui::ColorRole::chartHighlight : ui::ColorRole::primary);
            // The centre lies away from the smoothed edges of the bar, so the colour can be
            // compared exactly and without a tolerance.
            const QColor got = image.pixelColor(bar.center().toPoint());
            QVERIFY2(got == want, qPrintable(QStringLiteral("column %1: %2").arg(i).arg(described(got))));
        }
        // Taller means higher: 300 twice as tall as 150 would be.
        QVERIFY(std::abs(chart->barRect(2).height() / chart->barRect(0).height() - 300.0 / 120) < 0.05);
        // Between two columns: no column colour.
        const QPointF gap((chart->barRect(0).right() + chart->barRect(1).left()) / 2, chart->barRect(0).center().y());
        QVERIFY(image.pixelColor(gap.toPoint()) != ui::color(ui::ColorRole::primary));
    }

    // More columns than fit: the chart scrolls sideways with its note, at the
    // width the geometry gives.
    void aLongPeriodScrolls()
    {
        auto *chart = new ColumnChart(QStringLiteral("long"));
        chart->setAnimated(false);
        chart->setScrollNote(QStringLiteral("Scroll sideways for the rest of the period."));
        QList<double> values;
        for (int i = 0; i < 60; ++i)
            values.append(10 + i % 7);
        chart->setPoints(pointsOf(values));
        Page page(chart, {546, 420}); // the chart 500 wide
        // The window of 546 less the two margins of 24 leaves 498. The layout computed next
        // depends on this width, so it must be settled first.
        QTRY_COMPARE(chart->width(), 498);
        const ColumnLayout l = charts::columnLayout(chart->width(), 60);
        QVERIFY(l.scrolls);
        // The view inside is wider than the chart: 60 * 22 + 46 = 1366 against 498. A fraction is
        // rounded up so that the last column is not cut.
        QCOMPARE(chart->findChild<QChartView *>(QStringLiteral("longView"))->width(), int(std::ceil(l.chartWidth)));
        QVERIFY(chart->findChild<QLabel *>(QStringLiteral("longNote"))->isVisible());
        QVERIFY(std::abs(chart->barRect(0).width() - 14) < 0.5);
        // The distance from one left edge to the next is the bar of 14 and the gap of 8.
        QVERIFY(std::abs(chart->barRect(1).left() - chart->barRect(0).left() - 22) < 0.5);

        // Emptying a chart that scrolled must swap its texts: the message for no data comes up and
        // the note about scrolling goes, as there is nothing left to scroll to.
        chart->setPoints({});
        QVERIFY(chart->findChild<QLabel *>(QStringLiteral("longEmpty"))->isVisible());
        QVERIFY(!chart->findChild<QLabel *>(QStringLiteral("longNote"))->isVisible());
    }

    // The line in the primary colour, the area under it faintly so, nothing above.
    void theLineAndItsArea()
    {
        auto *chart = new LineChart(QStringLiteral("occupancy"));
        chart->setAnimated(false);
        const QList<double> values{40, 60, 50, 70, 65, 72.5};
        // 72.5 rounds up to an axis of 0 to 80 with a step of 20. The probe above point 1 relies
        // on this: it falls near 70, between the grid lines at 60 and 80.
        chart->setValueRange(roundedRange(values, 20, 100), 20);
        chart->setDots(true);
        chart->setPoints(pointsOf(values));
        Page page(chart);
        QTRY_VERIFY(chart->pointAt(1).y() > 0);
        const QImage image = chart->grab().toImage();
        // Above point 1 (60), halfway to the axis' top (80): no line, no grid, no area.
        const QPointF one = chart->pointAt(1);
        const double top = chart->chart()->plotArea().top(); // the chart fills the widget
        const QColor ground = image.pixelColor(QPoint(int(one.x()), int((one.y() + top) / 2)));
        QVERIFY(near(ground, image.pixelColor(2, 2))); // nothing drawn above the line
        // The dot on the point, the tint below it, down to the axis.
        QVERIFY2(near(image.pixelColor(chart->pointAt(1).toPoint()), ui::color(ui::ColorRole::primary), 12),
                 qPrintable(described(image.pixelColor(chart->pointAt(1).toPoint()))));
        // Alpha 31 of 255 is about 12%. The expected tint is worked out over the ground just
        // sampled, so the check does not assume a particular background colour.
        const QColor tint = over(ui::color(ui::ColorRole::primary), 31, ground);
        // The first and last points are left out, because the area ends there and a pixel straight
        // below would lie on its edge. 30 pixels down is clear of the dot and of the line's
        // stroke.
        for (int i = 1; i < values.size() - 1; ++i) {
            const QPoint below = chart->pointAt(i).toPoint() + QPoint(0, 30);
            QVERIFY2(near(image.pixelColor(below), tint),
                     qPrintable(QStringLiteral("%1 below point %2").arg(described(image.pixelColor(below))).arg(i)));
        }
        // Higher values stand higher: 72.5 of 80 near the top.
        QVERIFY(chart->pointAt(5).y() < chart->pointAt(0).y());
    }

    // Sections in the palette's order where the ring's geometry puts them; a
    // legend line for each with its share of all points.
    void theRing()
    {
        auto *ring = new RingChart(QStringLiteral("methods"));
        ring->setAnimated(false);
        QList<ChartPoint> points;
        for (int i = 0; i < 10; ++i)
            points.append({QStringLiteral("Method %1").arg(i + 1), 10});
        ring->setPoints(points);
        Page page(ring);
        // Ten points are given and eight are drawn, yet a share is still taken of all ten: 10 of
        // 100 is 10%, where the eight alone would give 13%.
        QCOMPARE(ring->sectionCount(), 8);
        const QList<QLabel *> shares = ring->findChildren<QLabel *>(QStringLiteral("methodsLegendShare"));
        QCOMPARE(shares.size(), 8);
        QCOMPARE(shares.first()->text(), QStringLiteral("10%")); // of all ten
        QTRY_VERIFY(!ring->sectionPoint(0).isNull());
        // Leaves time for a repaint after the sections have their place, so that the grab shows
        // them where sectionPoint puts them.
        QTest::qWait(50);
        const QImage image = ring->grab().toImage();
        for (int i = 0; i < 8; ++i) {
            const QColor got = image.pixelColor(ring->sectionPoint(i).toPoint());
            QVERIFY2(near(got, ui::seriesColor(i)),
                     qPrintable(QStringLiteral("section %1: %2").arg(i).arg(described(got))));
        }
        // The hole shows what is behind, as the corner outside the ring does.
        const QPoint centre = ring->findChild<QChartView *>(QStringLiteral("methodsView"))->geometry().center();
        QVERIFY(near(image.pixelColor(centre), image.pixelColor(2, 2)));

        // Given other points (a card refilled), it shows only those.
        const auto legend = [ring](const QString &part) {
            // Reads the labels from the widget tree at each call. A line left over from earlier
            // points would turn up here as an extra text and fail the comparison.
            QStringList texts;
            for (const QLabel *l : ring->findChildren<QLabel *>(QStringLiteral("methods") + part))
                texts << l->text();
            return texts;
        };
        // 30 and 10 of 40 give 75% and 25%. The legend is read before any events are handled, so
        // the old labels must be gone, or no longer children of the ring, by the time setPoints
        // returns.
        ring->setPoints({{QStringLiteral("Cash"), 30}, {QStringLiteral("Card"), 10}});
        QCOMPARE(ring->sectionCount(), 2);
        QCOMPARE(legend(QStringLiteral("LegendLabel")),
                 QStringList({QStringLiteral("Cash"), QStringLiteral("Card")}));
        QCOMPARE(legend(QStringLiteral("LegendShare")),
                 QStringList({QStringLiteral("75%"), QStringLiteral("25%")}));
        QTest::qWait(50);
        const QImage two = ring->grab().toImage();
        for (int i = 0; i < 2; ++i)
            QVERIFY2(near(two.pixelColor(ring->sectionPoint(i).toPoint()), ui::seriesColor(i)),
                     qPrintable(QStringLiteral("section %1 of two").arg(i)));

        // The two values cancel out, so there is no total to take shares of: the ring shows its
        // message for no data and keeps neither sections nor legend lines.
        ring->setPoints({{QStringLiteral("a"), 5}, {QStringLiteral("b"), -5}});
        QVERIFY(ring->findChild<QLabel *>(QStringLiteral("methodsEmpty"))->isVisible());
        QCOMPARE(ring->sectionCount(), 0);
        QVERIFY(legend(QStringLiteral("LegendLabel")).isEmpty());
        // Coming back from the empty state must hide the message again and build new sections: 1,
        // 1 and 2 of 4.
        ring->setPoints({{QStringLiteral("a"), 1}, {QStringLiteral("b"), 1}, {QStringLiteral("c"), 2}});
        QVERIFY(!ring->findChild<QLabel *>(QStringLiteral("methodsEmpty"))->isVisible());
        QCOMPARE(ring->sectionCount(), 3);
        QCOMPARE(legend(QStringLiteral("LegendShare")),
                 QStringList({QStringLiteral("25%"), QStringLiteral("25%"), QStringLiteral("50%")}));
    }

    // A ranked bar row: the bar over its share of the track, the negative
    // colour below zero, and a bar of 0 still two pixels wide.
    void rankedBars_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("most");
        QTest::addColumn<bool>("negative");
        QTest::newRow("the largest") << 800.0 << 800.0 << false;
        // The bar starts at the left like the others and has the length of its size, 200 / 800 of
        // the track; only the colour tells that the value is below zero.
        QTest::newRow("a quarter, below zero") << -200.0 << 800.0 << true;
        QTest::newRow("zero") << 0.0 << 800.0 << false;
    }
    void rankedBars()
    {
        QFETCH(double, value);
        QFETCH(double, most);
        QFETCH(bool, negative);
        auto *row = new RankedBarRow(QStringLiteral("rankRow"), QStringLiteral("Airtime"), rankFill(value, most),
                                     format::money(QStringLiteral("GHS"), value), negative);
        Page page(row, {600, 200});
        const QRectF track = row->trackRect();
        const QRectF bar = row->barRect();
        QCOMPARE(bar.left(), track.left());
        // Mirrors rankFill and barLength together, the lower bound of 2 included. Dividing by the
        // largest value is fine because each row has it at 800.
        QCOMPARE(bar.width(), std::max(2.0, track.width() * std::abs(value) / most));
        const QImage image = row->grab().toImage();
        const QColor ink = ui::color(negative ? ui::ColorRole::chartNegative : ui::ColorRole::primary);
        // One pixel in from the left exists even for the bar two pixels wide, but it is close to
        // the bar's end, where smoothing mixes in the track; hence the wide tolerance.
        QVERIFY(near(image.pixelColor(QPoint(int(bar.left()) + 1, int(bar.center().y()))), ink, 40));
        // Only a bar wider than 8 has a centre clear of its ends, where the colour can be compared
        // exactly.
        if (bar.width() > 8)
            QCOMPARE(image.pixelColor(bar.center().toPoint()), ink);
        // The bar of the largest value covers the whole track, so the track's own colour can be
        // probed only when the bar ends well before the right edge.
        if (bar.right() < track.right() - 8) {
            const QColor ground = image.pixelColor(RankedBarRow::labelWidth + 4, 1);
            // The track is black with the alpha of its theme role. Only that alpha is taken from
            // the role, and the mix is worked out over the ground sampled beside the labels.
            const QColor trackInk = over(QColor(0, 0, 0), ui::color(ui::ColorRole::chartTrack).alpha(), ground);
            QVERIFY(near(image.pixelColor(QPoint(int(track.right()) - 6, int(track.center().y()))), trackInk));
        }
    }

    // Only with TANDIVO_SHOTS_DIR set: each chart, the tables and the picker
    // in a 1366x768 window, to look at.
    void pictured()
    {
        const QString shots = qEnvironmentVariable("TANDIVO_SHOTS_DIR");
        if (shots.isEmpty())
            QSKIP("TANDIVO_SHOTS_DIR is not set");
        QDir().mkpath(shots);
        // Wraps the content in a titled, scrollable page, shows it and writes a picture named
        // after the title. The Page lives for one call, so the content is deleted on return and
        // must not be touched afterwards; work on the shown widget goes into `then`. A failing
        // QVERIFY leaves this lambda only, so the remaining pictures are still made.
        const auto save = [&shots](QWidget *content, const QString &name, const std::function<void()> &then = {}) {
            auto *scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            scroll->setFrameShape(QFrame::NoFrame);
            auto *inner = new QWidget;
            auto *column = new QVBoxLayout(inner);
            column->setContentsMargins(24, 24, 24, 24);
            column->addWidget(ui::label(name, ui::TextRole::title, inner));
            column->addWidget(content);
            column->addStretch(1);
            scroll->setWidget(inner);
            // The window's size less the Page's margins of 24 on each side, so the scroll area
            // fills the window exactly.
            scroll->setFixedSize(1366 - 48, 768 - 48);
            Page page(scroll, {1366, 768});
            // Animation is left on for these charts, so they get time to settle before the grab.
            QTest::qWait(300);
            if (then) {
                then();
                QTest::qWait(100);
            }
            QVERIFY(page.window.grab().save(shots + u'/' + name + QStringLiteral(".png")));
        };
        QList<double> days;
        for (int i = 0; i < 31; ++i)
            days.append(800 + 600 * std::sin(i / 3.0) + 40 * i);
        auto *column = new ColumnChart(QStringLiteral("shotColumns"));
        column->setValueText([](double v) { return format::money(QStringLiteral("GHS"), v); });
        // Cuts the year off a full date, "2026-03-01" to "03-01"; a shorter label is kept whole.
        column->setAxisLabel([](const QString &day) { return day.size() >= 10 ? day.mid(5) : day; });
        column->setPoints(pointsOf(days), indexOfLargest(days));
        save(column, QStringLiteral("chart-columns"));

        QList<double> many;
        for (int i = 0; i < 90; ++i)
            many.append(500 + (i * 37) % 400);
        auto *scrolling = new ColumnChart(QStringLiteral("shotScrolling"));
        scrolling->setScrollNote(QStringLiteral("Scroll sideways for the rest of the period."));
        scrolling->setAxisLabel([](const QString &day) { return day.mid(5); });
        scrolling->setPoints(pointsOf(many, QStringLiteral("2026-01-")), indexOfLargest(many));
        // The bound makes the scrolling certain: 90 columns at 22 need 2026 with the axis, far
        // more than 700.
        scrolling->setMaximumWidth(700);
        save(scrolling, QStringLiteral("chart-columns-scrolling"));

        auto *line = new LineChart(QStringLiteral("shotLine"));
        QList<double> occupancy;
        for (int i = 0; i < 30; ++i)
            occupancy.append(45 + 25 * std::sin(i / 4.0) + i / 2.0);
        // The largest value is just above 80, so the axis goes to 100, and a quarter of that puts
        // the grid at steps of 25.
        line->setValueRange(roundedRange(occupancy, 20, 100), roundedRange(occupancy, 20, 100).max / 4);
        line->setAxisValueText([](double v) { return QString::number(int(v)); });
        line->setDots(occupancy.size() < 32);
        line->setPoints(pointsOf(occupancy));
        save(line, QStringLiteral("chart-line"));

        auto *ring = new RingChart(QStringLiteral("shotRing"));
        ring->setPoints({{QStringLiteral("Cash"), 5200},
                         {QStringLiteral("Mobile money"), 3100},
                         {QStringLiteral("Card"), 1400},
                         {QStringLiteral("Bank transfer with a rather long name"), 600},
                         {QStringLiteral("Cheque"), 150}});
        ring->setMaximumWidth(520);
        save(ring, QStringLiteral("chart-ring"));

        auto *ranked = new QWidget;
        auto *rows = new QVBoxLayout(ranked);
        const QList<ChartPoint> ranking{{QStringLiteral("Rice 5kg"), 4200},  {QStringLiteral("Cooking oil"), 2600},
                                        {QStringLiteral("Refunds"), -900},   {QStringLiteral("Sugar"), 700},
                                        {QStringLiteral("Soap bars of every kind there is"), 300},
                                        {QStringLiteral("Matches"), 0}};
        // The 4200 is the largest value of the list above and must be changed along with it. The
        // refunds get a bar of 900 / 4200 in the negative colour, and the last row shows a bar for
        // 0.
        for (const ChartPoint &p : ranking)
            rows->addWidget(new RankedBarRow(QStringLiteral("shotRank"), p.label, rankFill(p.value, 4200),
                                             format::money(QStringLiteral("GHS"), p.value), p.value < 0));
        ranked->setMaximumWidth(700);
        save(ranked, QStringLiteral("chart-ranked-bars"));

        ui::Block block{{{QStringLiteral("Product")},
                         {QStringLiteral("Qty sold"), true},
                         {QStringLiteral("Revenue"), true},
                         {QStringLiteral("Profit"), true}},
                        {}};
        // 340 rows go past the limit of 300 set below, so the note about the rows left out is in
        // the picture. The profit factor runs from -0.1 to 0.3, which makes every fifth row a
        // loss.
        for (int i = 0; i < 340; ++i) {
            const double qty = (i * 7) % 50 + 1;
            const double revenue = qty * (3.5 + i % 9);
            const double profit = revenue * ((i % 5) - 1) / 10;
            // Number cells get the plain value beside its formatted text, so the amount is at hand
            // without reading it back out of "GHS" and separators.
            block.rows.append({{{QStringLiteral("Product number %1").arg(i + 1)},
                                ui::numberCell(qty, format::grouped(qty, 0)),
                                ui::numberCell(revenue, format::money(QStringLiteral("GHS"), revenue)),
                                ui::numberCell(profit, format::money(QStringLiteral("GHS"), profit))}});
        }
        // Column 1 holds quantities and is written without decimals; the other sums are money. The
        // row count in the text is fixed and has to follow the loop above.
        const auto sums = ui::sumColumns(QStringLiteral("Total · 340 rows"), [](int c, double sum) {
            return c == 1 ? format::grouped(sum, 0) : format::money(QStringLiteral("GHS"), sum);
        });
        auto *table = new ui::BlockTable(QStringLiteral("shotTable"));
        table->setSortable(true);
        table->setTotalsRule(sums);
        table->setRowLimit(300, [](int shown, int all) {
            return QStringLiteral("Showing %1 of %2. Use the Text view or export for the full list.").arg(shown).arg(all);
        });
        table->setBlock(block);
        table->model()->sortBy(3, false);
        table->setMinimumHeight(560);
        // Scrolling has an effect only once the table is shown and laid out, so it is handed over
        // to run between showing and grabbing.
        save(table, QStringLiteral("block-table"), [table] { table->view()->scrollToBottom(); });

        ui::Block small = block;
        // Works on a copy, cut to the 12 rows its total names, so the long product name set next
        // does not reach the block used for the table.
        small.rows = block.rows.mid(0, 12);
        small.rows[3].cells[0].text = QStringLiteral("A product with a name long enough to wrap onto a second line");
        auto *doc = new ui::BlockDocument(QStringLiteral("shotDocument"));
        doc->setTotalsRule(ui::sumColumns(QStringLiteral("Total · 12 rows"), [](int c, double sum) {
            return c == 1 ? format::grouped(sum, 0) : format::money(QStringLiteral("GHS"), sum);
        }));
        doc->setBlock(small);
        save(doc, QStringLiteral("block-document"));

        QWidget window;
        window.resize(1366, 768);
        window.show();
        auto picking = pickTime(&window, QStringLiteral("Closing time"), QTime(20, 0));
        QDialog *dialog = nullptr;
        // The dialog may appear only after some turns of the event loop, so it is looked up anew
        // on each try until it is found and visible.
        QTRY_VERIFY((dialog = window.findChild<QDialog *>(QStringLiteral("timePicker"))) && dialog->isVisible());
        QTest::qWait(200);
        // The dialog over its window, as a window system would show them.
        QImage screen = window.grab().toImage();
        {
            // The dialog is a window of its own and missing from the grab of its parent, so it is
            // painted over the middle. The inner scope ends the painter before the image is saved.
            QPainter p(&screen);
            const QPixmap shown = dialog->grab();
            p.drawPixmap((screen.width() - shown.width()) / 2, (screen.height() - shown.height()) / 2, shown);
        }
        QVERIFY(screen.save(shots + QStringLiteral("/time-picker.png")));
        // Closing the dialog lets the pending choice finish. Waiting for it keeps the picker from
        // still running when the window it belongs to is destroyed at the end of the slot.
        dialog->reject();
        QTRY_VERIFY(picking.isReady());
    }
};

// Written out instead of using QTEST_MAIN so that the theme is applied before any widget is built;
// the colour checks compare against it. The result of qExec is the exit code, nonzero when a test
// failed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::applyTheme(app);
    TestCharts test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_charts.moc"
