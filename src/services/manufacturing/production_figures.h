#pragma once

// The few figures the manufacturing screens work out themselves; costing,
// stock and a run's unit cost are the service's.
//
//     const TodayFigures today = todayFigures(runs, clock.now().date());
//     if (today.shown()) band.show(today.made, today.wasted, wasteRate(today.made, today.wasted), today.cost);

#include "services/manufacturing/production_records.h"

#include <QDate>
#include <QList>

#include <optional>

namespace tandivo {

struct TodayFigures
{
    double made = 0;
    double wasted = 0;
    double cost = 0;
    bool shown() const { return made + wasted > 0; }
};

// Over the completed runs dated `today` (a run of no date is of no day).
TodayFigures todayFigures(const QList<ProductionRun> &runs, const QDate &today);

// Wasted as a share of everything made, in per cent; 0 when nothing was made.
double wasteRate(double good, double wasted);

// The active recipes that make the product, in their order.
QList<Recipe> recipesFor(const QList<Recipe> &recipes, const QString &productId);

// About what a run's materials cost: the recipe's items for `planned` units
// (or `good` ones when none are planned), at the cost prices the recipe
// carried; 0 without a recipe or for one that yields nothing.
double estimatedMaterials(const std::optional<Recipe> &recipe, double planned, double good);

// What a unit would have cost had nothing been wasted.
double cleanUnitCost(const ProductionRun &run);

} // namespace tandivo
