#pragma once

// The report of an id: its title and blocks, built afresh from the inputs at
// every call, without effects. An id that draws no report here (a page of
// its own, the AI assistant, an unknown id) gives no blocks and the title of
// the catalogue entry shown for it.
//
// A report is added by writing its builder (a function of the inputs, in
// the file of its group) and naming it in the table of report_builder.cpp.

#include "features/reports/blocks/report_block.h"
#include "features/reports/blocks/report_hero.h"
#include "features/reports/blocks/report_inputs.h"

namespace tandivo::reports {

Report buildReport(const ReportInputs &inputs);

// The report and the key figures above it, from one working out of the
// figures they share.
struct ReportWithHero
{
    Report report;
    ReportHero hero;
};
ReportWithHero buildReportWithHero(const ReportInputs &inputs);

// The analytics answer of the inputs, or an empty one when none is held.
const AnalyticsAnswer &analyticsOf(const ReportInputs &inputs);

} // namespace tandivo::reports
