#pragma once

// The chart above a table block, as its plan says (chart_choice.h): a column
// chart or a line along time under a caption of the total, the best point
// and the average; a ring with its legend for a small composition; ranked
// bars otherwise. Money in whole units of the report's currency.
//
//     if (block.chart.kind != ChartKind::none)
//         card->add(blockChart(QStringLiteral("reportChart_0"), block.chart, currency, card));
//
// Object names after the given name N: "NCaption", "NColumns", "NLine",
// "NRing", "NRanked" (its heading "NRankedTotal", rows "NRankedRow_<i>", and
// "NRankedRest").

#include "features/reports/rules/chart_choice.h"

#include <QString>

class QWidget;

namespace tandivo::reports {

// `rankedBars`: the ranking's bars when already worked out (off the interface
// thread, for a block of many rows).
QWidget *blockChart(const QString &objectName, const ChartPlan &plan, const QString &currency,
                    QWidget *parent, const RankedPoints *rankedBars = nullptr);

// Gives a chart made by blockChart the points of another block's plan of the
// same kind, in place (a card refilled as a long report scrolls): a ring or
// columns under their caption. False for any other kind: made anew.
bool refillBlockChart(QWidget *chart, const ChartPlan &plan, const QString &currency);
bool refillableChart(ChartKind kind);

// "Total GHS 1,234  Best 2025-03-14 · GHS 300  Average GHS 41", the total in bold, as rich text.
QString chartCaptionText(const charts::ChartPoint &best, double total, double average,
                         const QString &currency);

} // namespace tandivo::reports
