#pragma once

// The reports with a request of their own, from the document reading of
// every day (document_reading.h), in the business currency:
// - "/reports/sales-payments": money customers paid in the period (at the
//   sale, and later against a document), each with the document it settled;
// - "/reports/receivables-aging": what customers still owe on their invoices
//   and lay-bys, by the age of each document, largest debt first; its total
//   is the debtors' total of the analytics answer;
// - "/reports/integrity": quantities on hand below zero ("high") and
//   documents paid beyond their total.

#include "report_sales.h"

#include <boost/json/object.hpp>

#include <QDate>

namespace tandivo::standin {

class StoreReader;

// Selects by the period, "branchId", "customerId" and "cashierId" (the staff member).
boost::json::object salesPaymentsAnswer(const DocumentReading &reading, const ReportPeriodAsk &ask);
boost::json::object receivablesAnswer(const DocumentReading &reading, const QDate &today);
boost::json::object integrityAnswer(StoreReader &snapshot, const DocumentReading &reading);

// The reading these answers need: sales and customer payments of every day.
ReadingAsk ownReportsReading();

} // namespace tandivo::standin
