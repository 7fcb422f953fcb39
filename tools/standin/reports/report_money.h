#pragma once

// The money sections of "/reports/analytics", from the same document
// reading as its sales (document_reading.h), in the business currency:
// - "payments": what customers paid in the period, at the sale and later,
//   by method and one by one;
// - "purchases": goods received (less goods sent back) and what was paid to
//   suppliers in the period, by product, method, day and supplier, each
//   supplier with what is still owed on its bills now;
// - "debtors": what customers still owe on their invoices and lay-bys now.
// Each amount is in whole cents and each total is the sum of its rows, so
// the figures agree with one another.

#include "report_sales.h"

#include <boost/json/object.hpp>

namespace tandivo::standin {

// The reading must hold every day for the amounts still owed.
boost::json::object paymentsSection(const DocumentReading &reading, const ReportPeriodAsk &ask);
boost::json::object purchasesSection(const DocumentReading &reading, const ReportPeriodAsk &ask);
boost::json::object debtorsSection(const DocumentReading &reading, const ReportPeriodAsk &ask);

// A tender's method as the reports' code: "Mobile Money" -> "mobile_money",
// "Bank Transfer" -> "bank", "" stays "".
std::string methodCode(std::string_view method);

} // namespace tandivo::standin
