#pragma once

// The sales figures of the reports, computed from the document reading
// (document_reading.h) of one period: the "sales" section of
// "/reports/analytics" and the documents of "/reports/invoices". Both count
// the same documents the same way, in the business currency (each
// document's money times its rate): invoices and lay-bys add, refunds take
// away. So the revenue of the analytics answer equals the sum of the
// invoices' "amount" for the same period and location.
//
//     const ReportPeriodAsk ask = ...;           // from the request's query
//     const DocumentReading r = readDocuments(snapshot, readingFor(ask));
//     const boost::json::object sales = salesSection(r, ask);

#include "document_reading.h"

#include <boost/json/object.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace tandivo::standin {

// What the report requests select by.
struct ReportPeriodAsk
{
    // Moments, seconds since the epoch; none: open.
    std::optional<int64_t> from;
    std::optional<int64_t> to;
    DayRange days; // the local days the moments fall on
    std::string branchId;
    std::string customerId;
    std::string cashierId;
    // Document types ("INVOICE", "LAYBY", "REFUND", "QUOTATION"); the invoices' default when empty.
    std::set<std::string> types;
};

// Reads the query ("from", "to" as local times without a zone, "branchId",
// "customerId", "cashierId", "types" joined by ","); the complaint when a
// time cannot be read.
std::optional<std::string> readReportAsk(const std::string &from, const std::string &to,
                                         ReportPeriodAsk &ask);

// Whether a document counts in the period (and at the location) asked for:
// by the moment it was recorded, or its day when it has no time.
bool inReportPeriod(const DocumentEvent &e, const ReportPeriodAsk &ask);
// An amount of the document in the business currency (times its rate).
double inBusinessCurrency(const DocumentEvent &e, double amount);
// When it was recorded, as local time without a zone; its day when it has no time.
std::string reportTimeOf(const DocumentEvent &e);

// The reading the sales figures need: sales, refunds and quotations of the days.
ReadingAsk readingFor(const ReportPeriodAsk &ask);

// The "sales" section: totals, the revenue by day, products, categories,
// salespersons, customers and document types.
boost::json::object salesSection(const DocumentReading &reading, const ReportPeriodAsk &ask);

// {"invoices": [...], "totals": {...}} of the documents of the types asked
// (invoices, lay-bys and refunds by default), customer and cashier included.
boost::json::object invoicesAnswer(const DocumentReading &reading, const ReportPeriodAsk &ask);

// The same one invoice at a time, for an answer written as it is read: the
// totals once every invoice was taken.
class InvoiceRows
{
public:
    InvoiceRows(DocumentReading reading, ReportPeriodAsk ask);
    InvoiceRows(const InvoiceRows &) = delete;
    InvoiceRows &operator=(const InvoiceRows &) = delete;
    // The next invoice; false when there is none left.
    bool next(boost::json::object &row);
    boost::json::object totals() const;

private:
    DocumentReading m_reading;
    ReportPeriodAsk m_ask;
    EventList::iterator m_at;
    size_t m_count = 0;
    double m_amount = 0, m_paid = 0, m_due = 0, m_tax = 0, m_cost = 0, m_margin = 0;
};

} // namespace tandivo::standin
