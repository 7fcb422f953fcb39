/*
 * Decides whether a table gets a chart, of which kind and over which points, and does the sums
 * that go with it. planChart() leaves out the service's total rows, lets pickChart() choose the
 * kind, then pairs each row's label with its number. Both work out the label and value columns
 * from the same rows, so they agree on them. chartFigures() and rankPoints() sum up a list of
 * points, the first in the order given, the second by size.
 */
#include "features/reports/rules/chart_choice.h"

#include <algorithm>
#include <cmath>

namespace tandivo::reports {

namespace {

// False past the end of the text, so the date patterns can probe an index without checking the
// size first.
bool digitAt(QStringView s, qsizetype i)
{
    return i < s.size() && s[i] >= u'0' && s[i] <= u'9';
}

bool letterAt(QStringView s, qsizetype i)
{
    return i < s.size() && ((s[i] >= u'a' && s[i] <= u'z') || (s[i] >= u'A' && s[i] <= u'Z'));
}

bool dateSeparatorAt(QStringView s, qsizetype i)
{
    return i < s.size() && (s[i] == u' ' || s[i] == u'/' || s[i] == u'-');
}

bool digitsAt(QStringView s, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i)
        if (!digitAt(s, i))
            return false;
    return true;
}

bool lettersAt(QStringView s, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i)
        if (!letterAt(s, i))
            return false;
    return true;
}

} // namespace

QString chartKindName(ChartKind kind)
{
    switch (kind) {
    case ChartKind::timeBars:
        return QStringLiteral("ChartKind.timeBars");
    case ChartKind::timeLine:
        return QStringLiteral("ChartKind.timeLine");
    case ChartKind::composition:
        return QStringLiteral("ChartKind.composition");
    case ChartKind::ranking:
        return QStringLiteral("ChartKind.ranking");
    case ChartKind::none:
        break;
    }
    return QStringLiteral("ChartKind.none");
}

int chartLabelColumn(const QList<ColumnKind> &kinds)
{
    return labelColumn(kinds);
}

// Takes the number column with the largest sum of absolute values, or -1 when there is none.
// Quantities 2 and 3 sum to 5, amounts 100 and -150 to 250, so the amounts are charted.
int chartValueColumn(const QStringList &headers, const QList<ui::BlockRow> &rows,
                     const QList<ColumnKind> &kinds)
{
    int best = -1;
    double bestSum = 0;
    for (int c = 0; c < headers.size(); ++c) {
        if (c >= kinds.size() || kinds.at(c) != ColumnKind::number || headers.at(c).contains(u'%'))
            continue;
        double sum = 0;
        int found = 0;
        for (const ui::BlockRow &row : rows) {
            if (c >= row.cells.size())
                continue;
            if (const std::optional<double> n = row.cells.at(c).number) {
                // Absolute values keep gains and losses from cancelling: 100 and -100 count as
                // 200, not 0.
                sum += std::fabs(*n);
                ++found;
            }
        }
        // A column of zeros is never chosen, and on a tie the earlier column stays.
        if (found > 0 && sum > 0 && (best < 0 || sum > bestSum)) {
            best = c;
            bestSum = sum;
        }
    }
    return best;
}

// Judges by shape alone and does not check month or day. "14 Mar 2025" passes with two day digits,
// a space and three letters, "Mar 2025" by the last pattern.
bool looksLikeDate(QStringView text)
{
    const QStringView s = text.trimmed();
    if (s.size() == 4 && digitsAt(s, 0, 4)) {
        // The range keeps an ordinary four-digit number such as 4500 from passing as a year.
        const int year = s.toInt();
        return year >= 1900 && year <= 2100;
    }
    // yyyy-MM or yyyy-MM-dd
    if ((s.size() == 7 || s.size() == 10) && digitsAt(s, 0, 4) && s[4] == u'-' && digitsAt(s, 5, 2) &&
        (s.size() == 7 || (s[7] == u'-' && digitsAt(s, 8, 2))))
        return true;
    // A day of one or two digits, a separator and three letters, then anything.
    for (const qsizetype dayDigits : {1, 2})
        if (digitsAt(s, 0, dayDigits) && dateSeparatorAt(s, dayDigits) && lettersAt(s, dayDigits + 1, 3))
            return true;
    // Three letters, a separator and a year.
    return s.size() == 8 && lettersAt(s, 0, 3) && dateSeparatorAt(s, 3) && digitsAt(s, 4, 4);
}

ChartKind pickChart(const QStringList &headers, const QList<ColumnKind> &kinds,
                    const QList<ui::BlockRow> &rows)
{
    if (rows.size() < 2)
        return ChartKind::none;
    const int label = chartLabelColumn(kinds);
    const int value = chartValueColumn(headers, rows, kinds);
    if (label < 0 || value < 0)
        return ChartKind::none;
    QList<double> values;
    for (const ui::BlockRow &row : rows)
        if (value < row.cells.size())
            if (const std::optional<double> n = row.cells.at(value).number)
                values.append(*n);
    // Rows may lack a number in this column, so two rows do not yet mean two values.
    if (values.size() < 2)
        return ChartKind::none;
    const double first = values.first();
    // Values all equal, within a tiny tolerance, would draw a chart that shows no difference.
    if (std::all_of(values.cbegin(), values.cend(),
                    [first](double v) { return std::fabs(v - first) < 1e-7; }))
        return ChartKind::none;
    int labels = 0;
    int dated = 0;
    for (const ui::BlockRow &row : rows) {
        if (label >= row.cells.size())
            continue;
        ++labels;
        if (looksLikeDate(row.cells.at(label).text))
            ++dated;
    }
    // More than 0.8 is needed: 4 dated labels of 5 are not enough, 5 of 6 are. Up to 45 rows give
    // bars, 46 and more a line.
    if (labels > 0 && double(dated) / labels > 0.8)
        return rows.size() <= 45 ? ChartKind::timeBars : ChartKind::timeLine;
    // Shares of a whole only make sense without negative values, so one below zero turns even a
    // short table into a ranking.
    if (rows.size() <= 6 && std::all_of(values.cbegin(), values.cend(), [](double v) { return v >= 0; }))
        return ChartKind::composition;
    return ChartKind::ranking;
}

ChartPlan planChart(const QStringList &headers, const ReadTable &table)
{
    // The service's own total row is no part of what is charted.
    QList<ui::BlockRow> bodyRows;
    // The rows are copied only when a total row has to be left out; otherwise the table's own list
    // is used.
    const bool withTotal = std::any_of(table.block.rows.cbegin(), table.block.rows.cend(),
                                       [](const ui::BlockRow &r) { return r.serviceTotal; });
    if (withTotal)
        for (const ui::BlockRow &r : table.block.rows)
            if (!r.serviceTotal)
                bodyRows.append(r);
    const QList<ui::BlockRow> &rows = withTotal ? bodyRows : table.block.rows;
    ChartPlan plan;
    plan.kind = pickChart(headers, table.kinds, rows);
    if (plan.kind == ChartKind::none)
        return plan;
    // Both columns exist here, since pickChart() gives none when either is below 0.
    const int label = chartLabelColumn(table.kinds);
    const int value = chartValueColumn(headers, rows, table.kinds);
    for (const ui::BlockRow &row : rows) {
        if (label >= row.cells.size() || value >= row.cells.size())
            continue;
        if (const std::optional<double> n = row.cells.at(value).number)
            plan.points.append({row.cells.at(label).text, *n});
    }
    // A row with a number but no label cell was dropped above, so fewer points can be left than
    // pickChart() counted values.
    if (plan.points.size() < 2)
        return {};
    return plan;
}

// best is the index of the largest value, the first one on a tie. Values 10, 30 and 20 give an
// average of 20 and best 1; an empty list gives an average of 0 without dividing.
ChartFigures chartFigures(const QList<charts::ChartPoint> &points)
{
    ChartFigures f;
    for (int i = 0; i < points.size(); ++i) {
        f.total += points.at(i).value;
        if (f.best < 0 || points.at(i).value > points.at(f.best).value)
            f.best = i;
    }
    f.average = points.isEmpty() ? 0 : f.total / double(points.size());
    return f;
}

// Ranks by size whatever the sign, and the stable sort keeps equal sizes in their given order. For
// 5, -9 and 2 with two shown, top is -9 and 5, maxAbs 9, restCount 1, restSum 2 and total -2.
RankedPoints rankPoints(const QList<charts::ChartPoint> &points, int shown)
{
    QList<charts::ChartPoint> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const charts::ChartPoint &a, const charts::ChartPoint &b) {
                         return std::fabs(a.value) > std::fabs(b.value);
                     });
    RankedPoints r;
    for (const charts::ChartPoint &p : points)
        r.total += p.value;
    for (int i = 0; i < sorted.size(); ++i) {
        if (i < shown) {
            r.top.append(sorted.at(i));
            r.maxAbs = std::max(r.maxAbs, std::fabs(sorted.at(i).value));
        } else {
            ++r.restCount;
            r.restSum += sorted.at(i).value;
        }
    }
    return r;
}

QString axisLabelText(const QString &label)
{
    // Cuts the year from a full date: "2025-03-14" becomes "03-14". The test is length alone, so
    // "Mar 2025" with 8 characters stays whole.
    return label.size() >= 10 ? label.mid(5) : label;
}

} // namespace tandivo::reports
