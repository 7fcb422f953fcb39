#pragma once

// Today's close-of-business figures and what the assistant says about the
// business, worked out from the analytics answer of today's local day (so
// they agree with what the reports show for today) and the same document
// reading: the takings, sales and items, profit and margin, refunds, lines
// sold without a cost price, the best sellers, and the products at or below
// their minimum.
//
//     StoreReader snapshot(store.file());
//     const boost::json::object summary = dailySummaryAnswer(snapshot, QDate::currentDate());

#include "document_reading.h"

#include <boost/json/object.hpp>

#include <QDate>

#include <string>

namespace tandivo::standin {

class StoreReader;

// The answer of GET "/reports/daily-summary" for the local day `today`, the
// documents as `read` reads them (a fresh reading of the snapshot when not given).
boost::json::object dailySummaryAnswer(StoreReader &snapshot, const ReadingOf &read, QDate today);
boost::json::object dailySummaryAnswer(StoreReader &snapshot, QDate today);

// A few sentences about the business today: the best seller, the customer
// who owes most, how many products are at or below their minimum.
std::string assistantInsights(StoreReader &snapshot, const ReadingOf &read, QDate today);
std::string assistantInsights(StoreReader &snapshot, QDate today);

// The answer to a question, by its words: best sellers, who owes, what to
// restock; otherwise which questions it can answer.
std::string assistantAnswer(StoreReader &snapshot, const ReadingOf &read, QDate today, const std::string &question);
std::string assistantAnswer(StoreReader &snapshot, QDate today, const std::string &question);

} // namespace tandivo::standin
