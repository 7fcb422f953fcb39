/*
 * Works out the occupancy chart's scale, label spacing and dots from plain numbers, leaving the
 * rounding and stepping to the shared chart geometry.
 */
#include "features/hotel/reports/occupancy_axis.h"

#include "shared/charts/chart_geometry.h"

namespace tandivo::hotel {

namespace {

constexpr double axisRound = 20;
constexpr double emptyAxisTop = 100;
constexpr int labelsWanted = 6;
constexpr int mostDottedPeriods = 31;

} // namespace

double occupancyAxisTop(const QList<double> &occupancies)
{
    return charts::roundedRange(occupancies, axisRound, emptyAxisTop).max;
}

int periodLabelStep(int periods)
{
    return charts::labelStep(periods, labelsWanted);
}

// An index outside the series, or an empty series, is refused before any step is worked out.
bool periodLabelShown(int index, int periods)
{
    return index >= 0 && index < periods && charts::labelShown(index, periodLabelStep(periods));
}

bool periodDotsShown(int periods)
{
    // 31 periods still get dots, 32 do not.
    return periods <= mostDottedPeriods;
}

} // namespace tandivo::hotel
