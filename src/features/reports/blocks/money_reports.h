#pragma once

// The reports of money received and owed: payments received by method (and
// every payment at the detail level "detailed"), purchases and what was
// paid to suppliers, the suppliers' statements, and the customers who owe.

#include "features/reports/blocks/report_block.h"
#include "features/reports/blocks/report_inputs.h"

namespace tandivo::reports {

Report paymentsSummaryReport(const ReportInputs &inputs);
Report paymentsByMethodReport(const ReportInputs &inputs);
Report purchasesSummaryReport(const ReportInputs &inputs);
Report topPurchasedReport(const ReportInputs &inputs);
Report supplierStatementReport(const ReportInputs &inputs);
Report purchasePaymentsReport(const ReportInputs &inputs);
Report debtorsReport(const ReportInputs &inputs);

} // namespace tandivo::reports
