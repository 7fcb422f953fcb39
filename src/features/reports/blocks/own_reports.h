#pragma once

// The five reports with a request of their own, each built from its own
// answer: the invoices in four layouts, the customer payments with the
// documents they settled, the batches expiring within a window, who owes
// for how long, and the findings that cannot be true. Where the service
// sends its own total row, the block flags it (BlockRow::serviceTotal): the
// views keep it last and add no totals row of their own.

#include "features/reports/blocks/report_block.h"
#include "features/reports/blocks/report_inputs.h"

#include <optional>

namespace tandivo::reports {

Report invoicesReport(const ReportInputs &inputs);
Report salesPaymentsReport(const ReportInputs &inputs);
Report expiringReport(const ReportInputs &inputs);
Report receivablesReport(const ReportInputs &inputs);
Report integrityReport(const ReportInputs &inputs);

// Whole days from `now` to the expiry, truncated toward zero; none when the
// expiry is missing or no date. A date alone is local midnight, a time
// without a zone local time.
std::optional<qint64> daysLeft(const std::optional<QString> &expiry, const QDateTime &now);

// An expiry as the shop's calendar day ("dd/MM/yyyy"): a time with a zone
// gives its local date (an expiry is kept as local midnight in UTC).
QString expiryDate(const std::optional<QString> &expiry);

} // namespace tandivo::reports
