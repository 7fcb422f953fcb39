#pragma once

// The "stock" section of "/reports/analytics": what the branches hold now
// (of one branch when asked), valued at each product's cost, retail and
// tier prices, with what is out of stock, what is at or below its minimum,
// and how each product sold in the period (from the same document reading
// as the sales). "totalCost" is the sum of the products' "valueCost", and
// "totalUnits" of their "qty".

#include "report_sales.h"
#include "streamed_json.h"

#include <boost/json/object.hpp>

#include <memory>

namespace tandivo::standin {

class StoreReader;

// The section whole, read back from the text the streamed one below writes
// (a figure never rounded may come back a unit off in its last place).
boost::json::object stockSection(StoreReader &snapshot, const DocumentReading &reading,
                                 const ReportPeriodAsk &ask);

// The section written as it is read: the products' records are read in one
// pass when the answer reaches the section, then each list is written a row
// at a time ("stockDetail", "sellingPrices", "stockPerformance"), the totals
// last.
void streamStockSection(StreamedJson &answer, std::shared_ptr<StoreReader> snapshot,
                        std::shared_ptr<const DocumentReading> reading, const ReportPeriodAsk &ask);

} // namespace tandivo::standin
