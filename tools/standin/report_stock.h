#pragma once

// The "stock" section of "/reports/analytics": what the branches hold now
// (of one branch when asked), valued at each product's cost, retail and
// tier prices, with what is out of stock, what is at or below its minimum,
// and how each product sold in the period (from the same document reading
// as the sales). "totalCost" is the sum of the products' "valueCost", and
// "totalUnits" of their "qty".

#include "report_sales.h"

#include <boost/json/object.hpp>

namespace tandivo::standin {

class StoreReader;

boost::json::object stockSection(StoreReader &snapshot, const DocumentReading &reading,
                                 const ReportPeriodAsk &ask);

} // namespace tandivo::standin
