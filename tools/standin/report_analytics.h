#pragma once

// "/reports/analytics" and "/reports/invoices": the figures of a period
// (and a location) that the reports screen draws its reports from. Every
// section of the analytics answer is always there, computed from one
// snapshot of the store.

#include "report_sales.h"
#include "streamed_json.h"

#include <boost/json/object.hpp>

#include <memory>

namespace tandivo::standin {

class StoreReader;

// {"sales", "payments", "stock", "purchases", "debtors"}: the documents as
// `read` reads them, the stock as the snapshot holds it.
boost::json::object analyticsAnswer(StoreReader &snapshot, const ReadingOf &read, const ReportPeriodAsk &ask);
// The same from a fresh reading of the snapshot.
boost::json::object analyticsAnswer(StoreReader &snapshot, const ReportPeriodAsk &ask);

// The same answer written as it is read: the sections of the documents
// first, then the stock's, made from every product once those have left.
std::shared_ptr<StreamedJson> streamedAnalytics(std::shared_ptr<StoreReader> snapshot, const ReadingOf &read,
                                                const ReportPeriodAsk &ask, std::shared_ptr<StreamProgress> progress);

// The reading the analytics answer takes: what it counts, of every day
// (what is still owed now is owed on documents of any day).
ReadingAsk analyticsReading();

} // namespace tandivo::standin
