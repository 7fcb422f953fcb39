/*
 * Builds the analytics answer in two forms from the same document reading: as one object in
 * memory, or as steps that a StreamedJson runs as it writes. One reading serves all the document
 * sections, and each section is handed the period to apply. The streamed form writes its braces,
 * commas and keys by hand, so the order in which its steps are added is what makes the result
 * valid JSON.
 */
#include "report_analytics.h"

#include "report_money.h"
#include "report_stock.h"
#include "store_reader.h"

#include "core/json_writer.h"

namespace tandivo::standin {

ReadingAsk analyticsReading()
{
    ReadingAsk every;
    // The days are left unset, so the period does not limit what is read; salesSection, for one,
    // drops the documents outside it.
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
    // Read here and not in a step: `read` is a reference that may be gone when the steps run. The
    // steps share the result and keep their own copy of `ask`.
    auto reading = std::make_shared<const DocumentReading>(read(analyticsReading()));
    auto answer = std::make_shared<StreamedJson>(std::move(progress));
    // Each section is made once the one before has left.
    answer->later([reading, ask](std::string &out) {
        out += "{\"sales\":";
        tandivo::json::writeJson(out, salesSection(*reading, ask));
    });
    answer->later([reading, ask](std::string &out) {
        out += ",\"payments\":";
        tandivo::json::writeJson(out, paymentsSection(*reading, ask));
    });
    answer->later([reading, ask](std::string &out) {
        out += ",\"purchases\":";
        tandivo::json::writeJson(out, purchasesSection(*reading, ask));
        out += ",\"debtors\":";
        tandivo::json::writeJson(out, debtorsSection(*reading, ask));
        // This step ends on a bare key; the first thing streamStockSection adds must be that key's
        // value.
        out += ",\"stock\":";
    });
    streamStockSection(*answer, std::move(snapshot), reading, ask);
    // Closes the object that the "sales" step opened, so it has to be added last.
    answer->text("}");
    return answer;
}

} // namespace tandivo::standin
