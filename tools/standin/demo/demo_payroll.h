#pragma once

// The demo's staff: a handful of employees (one no longer active) with
// allowances and deductions, last month's pay run with some payslips paid,
// and the attendance of the past week, so that every payroll screen has
// something to show.

#include "standin_store.h"

namespace tandivo::standin {

// Adds them once; a store that has them is left as it is.
void addDemoPayroll(StandinStore &store);

} // namespace tandivo::standin
