#include "report_analytics.h"

#include "report_money.h"
#include "report_stock.h"
#include "store_reader.h"

#include "core/json_writer.h"

namespace tandivo::standin {

ReadingAsk analyticsReading()
{
    ReadingAsk every;
    every.kinds = {EventKind::sale,         EventKind::refund,         EventKind::quotation,
                   EventKind::customerPayment, EventKind::goodsReceipt, EventKind::supplierReturn,
                   EventKind::supplierPayment};
    return every;
}

boost::json::object analyticsAnswer(StoreReader &snapshot, const ReportPeriodAsk &ask)
{
    return analyticsAnswer(snapshot, freshReadingOf(snapshot), ask);
}

boost::json::object analyticsAnswer(StoreReader &snapshot, const ReadingOf &read, const ReportPeriodAsk &ask)
{
    // One reading of every day: the period's figures, and what is still owed
    // now on documents of any day.
    const DocumentReading reading = read(analyticsReading());
    return {{"sales", salesSection(reading, ask)},
            {"payments", paymentsSection(reading, ask)},
            {"stock", stockSection(snapshot, reading, ask)},
            {"purchases", purchasesSection(reading, ask)},
            {"debtors", debtorsSection(reading, ask)}};
}

std::shared_ptr<StreamedJson> streamedAnalytics(std::shared_ptr<StoreReader> snapshot, const ReadingOf &read,
                                                const ReportPeriodAsk &ask, std::shared_ptr<StreamProgress> progress)
{
    auto reading = std::make_shared<const DocumentReading>(read(analyticsReading()));
    auto answer = std::make_shared<StreamedJson>(std::move(progress));
    std::string first = "{\"sales\":";
    tandivo::json::writeJson(first, salesSection(*reading, ask));
    first += ",\"payments\":";
    tandivo::json::writeJson(first, paymentsSection(*reading, ask));
    first += ",\"purchases\":";
    tandivo::json::writeJson(first, purchasesSection(*reading, ask));
    first += ",\"debtors\":";
    tandivo::json::writeJson(first, debtorsSection(*reading, ask));
    first += ",\"stock\":";
    answer->text(first);
    answer->later([snapshot = std::move(snapshot), reading, ask](std::string &out) {
        tandivo::json::writeJson(out, stockSection(*snapshot, *reading, ask));
        out += '}';
    });
    return answer;
}

} // namespace tandivo::standin
