/*
 * Works out sums over records already read, keeping no state between calls. Each division is
 * guarded, so a zero divisor gives 0.
 */
#include "services/manufacturing/production_figures.h"

namespace tandivo {

TodayFigures todayFigures(const QList<ProductionRun> &runs, const QDate &today)
{
    TodayFigures t;
    for (const ProductionRun &r : runs) {
        if (!r.isCompleted() || !r.date || r.date->date() != today)
            continue;
        t.made += r.goodQty;
        t.wasted += r.wasteQty;
        t.cost += r.totalCost();
    }
    return t;
}

double wasteRate(double good, double wasted)
{
    // For 8 good and 2 wasted this gives 20.
    const double all = good + wasted;
    return all > 0 ? wasted / all * 100 : 0;
}

QList<Recipe> recipesFor(const QList<Recipe> &recipes, const QString &productId)
{
    QList<Recipe> out;
    for (const Recipe &r : recipes)
        if (r.active && r.productId == productId)
            out.append(r);
    return out;
}

double estimatedMaterials(const std::optional<Recipe> &recipe, double planned, double good)
{
    if (!recipe || !(recipe->outputQty > 0))
        return 0;
    // With outputQty 10 and 25 planned the factor is 2.5, so an item of quantity 4 at cost price 3
    // adds 30.
    const double factor = (planned > 0 ? planned : good) / recipe->outputQty;
    double sum = 0;
    for (const RecipeItem &i : recipe->items)
        sum += i.quantity * factor * i.costPrice;
    return sum;
}

double cleanUnitCost(const ProductionRun &run)
{
    // A total of 120 over 8 good and 2 wasted units gives 12, against 15 per good unit.
    const double units = run.goodQty + run.wasteQty;
    return units > 0 ? run.totalCost() / units : 0;
}

} // namespace tandivo
