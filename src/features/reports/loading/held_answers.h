#pragma once

// The answers the reports screen holds, each for the filters it was loaded
// for. They are shared, never changed once loaded: a build of a report on
// another thread reads them while newer ones arrive.

#include "services/reports/reports_service.h"

#include <QList>

#include <memory>

namespace tandivo::reports {

// Which answer a request fills.
enum class AnswerKind { analytics, invoiceDetail, invoices, salesPayments, expiring, receivables, integrity };

struct HeldAnswers
{
    std::shared_ptr<const AnalyticsAnswer> analytics;
    // "/reports/invoices" for the detailed salesperson and customer reports.
    std::shared_ptr<const InvoicesAnswer> invoiceDetail;
    std::shared_ptr<const InvoicesAnswer> invoices;
    std::shared_ptr<const SalesPaymentsAnswer> salesPayments;
    std::shared_ptr<const QList<ExpiringBatch>> expiring;
    std::shared_ptr<const ReceivablesAnswer> receivables;
    std::shared_ptr<const IntegrityAnswer> integrity;

    bool holds(AnswerKind kind) const;
};

} // namespace tandivo::reports
