/*
 * Turns plain numbers into chart measurements: column widths and label steps, axis ranges and
 * ticks, short figures, bar and ring proportions. The functions keep no state and touch no widget;
 * they meet through their arguments. A range from headroomRange or roundedRange feeds axisTicks,
 * and a step from columnLayout or labelStep feeds labelShown. Empty lists, zero counts and zero
 * totals get a fallback result instead of a division by zero.
 */
#include "shared/charts/chart_geometry.h"

#include "core/format.h"
#include "core/money.h"

#include <algorithm>
#include <cmath>

namespace tandivo::charts {

ColumnLayout columnLayout(double width, int count, const ColumnMetrics &m)
{
    ColumnLayout l;
    count = std::max(count, 0);
    l.avail = std::max(width - m.axisWidth, m.leastAvail);
    // With the default metrics a width of 500 leaves 454, which fits 25 columns; 26 columns
    // therefore scroll, and the chart becomes 26 × 22 + 46 = 618 wide.
    l.capacity = std::clamp(int(std::floor(l.avail / m.slot)), 1, 9999);
    l.scrolls = count > l.capacity;
    if (l.scrolls) {
        l.barWidth = m.scrollBar;
        l.chartWidth = count * (m.scrollBar + m.gap) + m.axisWidth;
    } else {
        // Ten columns in 454 would get 45.4 - 8 = 37.4, which mostBar cuts to 34.
        l.barWidth = count > 0 ? std::clamp(l.avail / count - m.gap, m.leastBar, m.mostBar) : m.mostBar;
        l.chartWidth = width;
    }
    // Measured against the visible width even when the chart scrolls: 26 × 52 / 454 is 2.98, so
    // the step is 3.
    l.labelStep = count > 0 ? std::clamp(int(std::ceil(count * m.labelSpace / l.avail)), 1, 9999) : 1;
    return l;
}

int labelStep(int count, int wanted)
{
    if (count <= 0 || wanted <= 0)
        return 1;
    // Adding wanted - 1 makes the integer division round up: 10 points with 4 wanted give 13 / 4 =
    // 3.
    return std::clamp((count + wanted - 1) / wanted, 1, 9999);
}

bool labelShown(int index, int step)
{
    // The first test also keeps a step of 0 away from the modulo.
    return step <= 1 || index % step == 0;
}

ValueRange headroomRange(const QList<double> &values, double headroom)
{
    // Both ends start at 0, so the range contains zero whatever the values are: {-5} gives {-5,
    // 1}.
    double top = 0;
    double bottom = 0;
    for (double v : values) {
        if (!std::isfinite(v))
            continue;
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    }
    return {bottom, top > 0 ? top * headroom : 1.0};
}

ValueRange roundedRange(const QList<double> &values, double step, double emptyTop)
{
    double top = 0;
    for (double v : values)
        if (std::isfinite(v))
            top = std::max(top, v);
    if (top <= 0 || step <= 0)
        return {0, emptyTop};
    return {0, step * std::ceil(top / step)};
}

QList<double> axisTicks(const ValueRange &range, double step)
{
    QList<double> ticks;
    // The negated comparisons also catch NaN, which would slip past a plain <= test.
    if (!(step > 0) || !(range.max > range.min))
        return {range.min};
    // Whole multiples of the step from a start that is one (or the range's start).
    const double first = std::ceil(range.min / step - 1e-9) * step;
    // A start between two multiples gets its own tick: {-2, 8.26} with step 5 gives -2, 0, 5.
    if (first > range.min + 1e-9 * step)
        ticks.append(range.min);
    for (int k = 0; k < 1000; ++k) {
        const double t = first + k * step;
        // The tolerance keeps a last tick that rounding error puts just above the maximum.
        if (t > range.max + 1e-9 * step)
            break;
        ticks.append(std::fabs(t) < 1e-12 * step ? 0.0 : t);
    }
    return ticks;
}

QList<double> axisTicks(const ValueRange &range, int wanted)
{
    const double span = range.max - range.min;
    if (!(span > 0) || wanted <= 0)
        return {range.min};
    const double rough = span / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // Stays in force when rough is above 5 × power. A span of 8.26 with 4 wanted gives 2.065, so
    // the loop picks 2.5.
    double step = 10 * power;
    for (double f : {1.0, 2.0, 2.5, 5.0}) {
        if (f * power >= rough) {
            step = f * power;
            break;
        }
    }
    return axisTicks(range, step);
}

int indexOfLargest(const QList<double> &values)
{
    int best = -1;
    // The strict comparison keeps the first of equal values.
    for (int i = 0; i < values.size(); ++i)
        if (best < 0 || values.at(i) > values.at(best))
            best = i;
    return best;
}

QString compactNumber(double value)
{
    if (!std::isfinite(value))
        return QString();
    struct Unit
    {
        double size;
        QChar letter;
    };
    static constexpr int unitCount = 3;
    const Unit units[unitCount] = {{1e3, u'K'}, {1e6, u'M'}, {1e9, u'B'}};
    const double a = std::fabs(value);
    // One decimal below a hundred of the unit, none from there.
    auto scaledBy = [a](double size) { return roundHalfAway(a / size, a / size >= 100 ? 0 : 1); };
    double shown = scaledBy(1);
    QString letter;
    for (int u = unitCount - 1; u >= 0; --u) {
        if (a < units[u].size)
            continue;
        shown = scaledBy(units[u].size);
        letter = units[u].letter;
        // 999,950 reads 1M, not 1000K.
        if (shown >= 1000 && u + 1 < unitCount) {
            shown = roundHalfAway(a / units[u + 1].size, 1);
            letter = units[u + 1].letter;
        }
        break;
    }
    // Covers small negatives too: -0.04 rounds to 0 and must not get a minus sign.
    if (shown == 0)
        return QStringLiteral("0");
    return (value < 0 ? QStringLiteral("-") : QString()) + format::shortestDecimal(shown) + letter;
}

double rankFill(double value, double maxAbs)
{
    if (!(maxAbs > 0) || !std::isfinite(value))
        return 0;
    return std::clamp(std::fabs(value) / maxAbs, 0.0, 1.0);
}

double barLength(double fill, double track, double least)
{
    // std::clamp needs its lower bound not above the upper one, hence least is capped at the
    // track. A fill of 0 still gets that least width.
    return std::clamp(fill * track, std::min(least, track), track);
}

RingSizes ringSizes(double diameter, double thickness, double holeRadius)
{
    if (!(diameter > 0))
        return {};
    // Diameter 160, thickness 24 and hole radius 40 give an outer size of 128, so the shares are
    // 0.8 and 0.5.
    const double outer = std::min(diameter, 2 * (holeRadius + thickness));
    return {outer / diameter, std::min(outer, 2 * holeRadius) / diameter};
}

QList<int> wholeShares(const QList<double> &values)
{
    double total = 0;
    for (double v : values)
        total += v;
    QList<int> shares;
    // Shares are rounded one by one and need not add up to 100: three equal values give 33 each.
    for (double v : values)
        shares.append(total > 0 ? int(roundHalfAway(v / total * 100, 0)) : 0);
    return shares;
}

} // namespace tandivo::charts
