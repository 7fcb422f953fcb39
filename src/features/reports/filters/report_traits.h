#pragma once

// Which filters and answers a report takes, by its id.

#include <QString>

namespace tandivo::reports {

// The detailed salesperson and customer reports group the invoices of the period.
bool needsInvoiceDetail(const QString &reportId);
// The customer-and-cashier row.
bool usesPartyFilters(const QString &reportId);
// The "Profit" switch.
bool supportsProfit(const QString &reportId);
// The "Summary" / "Detailed" chips.
bool supportsDetail(const QString &reportId);
// Drawn from an answer of its own request, not from the analytics answer.
bool hasOwnRequest(const QString &reportId);

} // namespace tandivo::reports
