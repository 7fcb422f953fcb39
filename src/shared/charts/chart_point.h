#pragma once

// One labelled value of a chart: a day and its revenue, a method and its
// share. Charts draw lists of them in the order given.
//
//     QList<charts::ChartPoint> points{{QStringLiteral("2026-03-01"), 120.5},
//                                      {QStringLiteral("2026-03-02"), 80}};

#include <QList>
#include <QString>

namespace tandivo::charts {

struct ChartPoint
{
    QString label;
    double value = 0;

    friend bool operator==(const ChartPoint &, const ChartPoint &) = default;
};

} // namespace tandivo::charts
