#include "report_analytics.h"

#include "report_money.h"
#include "report_stock.h"
#include "store_reader.h"

namespace tandivo::standin {

boost::json::object analyticsAnswer(StoreReader &snapshot, const ReportPeriodAsk &ask)
{
    // One reading of every day: the period's figures, and what is still owed
    // now on documents of any day.
    ReadingAsk every;
    every.kinds = {EventKind::sale,         EventKind::refund,         EventKind::quotation,
                   EventKind::customerPayment, EventKind::goodsReceipt, EventKind::supplierReturn,
                   EventKind::supplierPayment};
    const DocumentReading reading = readDocuments(snapshot, every);
    return {{"sales", salesSection(reading, ask)},
            {"payments", paymentsSection(reading, ask)},
            {"stock", stockSection(snapshot, reading, ask)},
            {"purchases", purchasesSection(reading, ask)},
            {"debtors", debtorsSection(reading, ask)}};
}

} // namespace tandivo::standin
