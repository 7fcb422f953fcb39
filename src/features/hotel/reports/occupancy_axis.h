#pragma once

// The occupancy chart's axes as pure functions of the series.
//
//     occupancyAxisTop({40, 72.5})   -> 80     (20 × ⌈72.5 ÷ 20⌉; 100 when no value is above 0)
//     periodLabelStep(13)            -> 3      (⌈13 ÷ 6⌉: periods 0, 3, 6, 9 and 12 labelled)
//     periodLabelShown(4, 7)         -> true

#include <QList>

namespace tandivo::hotel {

// The top of the value axis (which starts at 0); the grid and the left
// labels come every quarter of it.
double occupancyAxisTop(const QList<double> &occupancies);
// A bottom label every this many periods, about six in all.
int periodLabelStep(int periods);
// Whether period `index` of `periods` shows its label.
bool periodLabelShown(int index, int periods);
// A dot at each point while the periods are few enough to tell apart.
bool periodDotsShown(int periods);

} // namespace tandivo::hotel
