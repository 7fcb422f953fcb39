#include "report_analytics.h"

#include "store_reader.h"

#include <boost/json/array.hpp>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The sections not computed yet answer in their full shape, empty.
bj::object paymentsSection()
{
    return {{"total", 0}, {"byMethod", bj::array()}, {"detail", bj::array()}};
}

bj::object stockSection()
{
    return {{"totalUnits", 0},
            {"totalCost", 0},
            {"outOfStock", bj::array()},
            {"byCategory", bj::array()},
            {"stockDetail", bj::array()},
            {"sellingPrices", bj::array()},
            {"reorder", bj::array()},
            {"stockPerformance", bj::array()},
            {"tierNames", bj::array()}};
}

bj::object purchasesSection()
{
    return {{"totalCost", 0},
            {"totalUnits", 0},
            {"paymentsTotal", 0},
            {"topProducts", bj::array()},
            {"supplierStatements", bj::array()},
            {"paymentsByMethod", bj::array()},
            {"series", bj::array()}};
}

bj::object debtorsSection()
{
    return {{"total", 0}, {"customers", bj::array()}};
}

} // namespace

bj::object analyticsAnswer(StoreReader &snapshot, const ReportPeriodAsk &ask)
{
    const DocumentReading reading = readDocuments(snapshot, readingFor(ask));
    return {{"sales", salesSection(reading, ask)},
            {"payments", paymentsSection()},
            {"stock", stockSection()},
            {"purchases", purchasesSection()},
            {"debtors", debtorsSection()}};
}

} // namespace tandivo::standin
