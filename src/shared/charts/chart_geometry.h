#pragma once

// The geometry of the charts as pure functions of their inputs, so that it
// can be tested without drawing, and a test of a drawing can find where a
// bar must be.
//
//     const charts::ColumnLayout l = charts::columnLayout(500, 26);   // l.scrolls, l.barWidth == 14
//     const charts::ValueRange r = charts::headroomRange({3, 7, -2});  // {-2, 8.26}
//     charts::compactNumber(15300)   -> "15.3K"
//     charts::rankFill(-40, 80)      -> 0.5

#include <QList>
#include <QString>

namespace tandivo::charts {

// A column chart of `count` columns in `width`: the left axis keeps
// `axisWidth`; each column wants at least `slot` (bar and gap); past the
// columns that fit, the chart scrolls sideways with bars of `scrollBar`
// and gaps of `gap`.
struct ColumnLayout
{
    double avail = 0;   // the width for the columns: width less the axis, at least leastAvail
    int capacity = 1;   // columns that fit without scrolling
    bool scrolls = false;
    double barWidth = 0;
    double chartWidth = 0; // the whole chart's width, wider than `width` when it scrolls
    int labelStep = 1;     // a label under every labelStep-th column
};

struct ColumnMetrics
{
    double axisWidth = 46;
    double leastAvail = 120;
    double slot = 18;
    double gap = 8;
    double scrollBar = 14;
    double leastBar = 10;
    double mostBar = 34;
    double labelSpace = 52; // the width one bottom label needs
};

ColumnLayout columnLayout(double width, int count, const ColumnMetrics &m = {});

// ceil(count / wanted) kept between 1 and 9999: a step that shows about
// `wanted` labels.
int labelStep(int count, int wanted);
// Whether the label of point `index` shows under a step.
bool labelShown(int index, int step);

// The range of a value axis.
struct ValueRange
{
    double min = 0;
    double max = 1;
};
// From 0 (or the lowest value when below 0) to the largest value, not below
// 0, times `headroom`; to 1 when no value is above 0.
ValueRange headroomRange(const QList<double> &values, double headroom = 1.18);
// From 0 to the largest value rounded up to a multiple of `step`; to
// `emptyTop` when no value is above 0 (72.5 with step 20 gives 80).
ValueRange roundedRange(const QList<double> &values, double step, double emptyTop);

// Ticks of a value axis at a round step (1, 2, 2.5 or 5 times a power of
// ten) that gives about `wanted` intervals, from the range's start upwards
// within it; `step` given: every step from the start.
QList<double> axisTicks(const ValueRange &range, int wanted);
QList<double> axisTicks(const ValueRange &range, double step);

// The first index of the largest value; -1 for none.
int indexOfLargest(const QList<double> &values);

// A figure for an axis: "950", "1.2K", "15.3K", "250K", "3.4M", "2B"; negatives with "-".
QString compactNumber(double value);

// The share of a ranked bar's track: |value| ÷ maxAbs kept between 0 and 1;
// 0 when maxAbs is not above 0.
double rankFill(double value, double maxAbs);
// A bar's width in a track: fill × track, kept between `least` and the track.
double barLength(double fill, double track, double least);

// A ring of `diameter` with sections `thickness` thick: the outer and the
// hole's size as shares of the diameter (what a pie series takes).
struct RingSizes
{
    double pieSize = 1;
    double holeSize = 0;
};
RingSizes ringSizes(double diameter, double thickness, double holeRadius);

// Each value's share of the total, in whole percent, halves away from zero;
// 0 for every value when the total is not above 0.
QList<int> wholeShares(const QList<double> &values);

} // namespace tandivo::charts
