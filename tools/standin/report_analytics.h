#pragma once

// "/reports/analytics" and "/reports/invoices": the figures of a period
// (and a location) that the reports screen draws its reports from. Every
// section of the analytics answer is always there, computed from one
// snapshot of the store.

#include "report_sales.h"

#include <boost/json/object.hpp>

namespace tandivo::standin {

class StoreReader;

// {"sales", "payments", "stock", "purchases", "debtors"}.
boost::json::object analyticsAnswer(StoreReader &snapshot, const ReportPeriodAsk &ask);

} // namespace tandivo::standin
