#pragma once

// The reports' reads of the service: the analytics answer of a period, the
// invoices of a period, and the short lists the filters offer. The long
// answers are read as they arrive and made into records on a thread of their
// own; the interface thread only passes the bytes on. Failures reach the
// caller as the client throws them (ApiException, OfflineException,
// json::FormatError for an answer of the wrong shape). Nothing here moves
// money or stock.
//
//     ReportsService reports(scope.api());
//     const std::shared_ptr<const AnalyticsAnswer> a = co_await reports.analytics(
//         {.period = {from, to}, .branchId = branch});

#include "services/reports/analytics_answer.h"
#include "services/reports/invoices_answer.h"
#include "services/reports/own_answers.h"

#include "data/models/business_records.h"
#include "data/remote/api_path.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tandivo {
class ApiClient;
}

namespace tandivo::reports {

// From and to, local times as the reports screen fixes them for one load.
struct ReportPeriod
{
    QDateTime from;
    QDateTime to;
};

struct AnalyticsAsk
{
    ReportPeriod period;
    std::optional<QString> branchId;
};

struct InvoicesAsk
{
    ReportPeriod period;
    std::optional<QString> branchId;
    std::optional<QString> customerId;
    std::optional<QString> cashierId;
    // Document types joined by "," ("INVOICE,LAYBY,REFUND"); none: the service's choice.
    std::optional<QString> types;
};

struct SalesPaymentsAsk
{
    ReportPeriod period;
    std::optional<QString> branchId;
    std::optional<QString> customerId;
    std::optional<QString> staffId;
};

struct ExpiringAsk
{
    int days = 90;
    std::optional<QString> branchId;
};

// A user as the cashier filter offers them.
struct ReportUser
{
    QString id;
    QString name;

    static ReportUser fromJson(const boost::json::object &o);
    bool operator==(const ReportUser &) const = default;
};

// The document types of the detailed salesperson and customer reports.
QString salesDetailTypes();

// "from", "to" (local times without a zone, with milliseconds), then
// "branchId" when given.
ApiQuery analyticsQuery(const AnalyticsAsk &ask);
// "from", "to", then "branchId", "customerId", "cashierId" and "types", each when given.
ApiQuery invoicesQuery(const InvoicesAsk &ask);
// "from", "to", then "branchId", "customerId", "staffId", each when given.
ApiQuery salesPaymentsQuery(const SalesPaymentsAsk &ask);
// "days", then "branchId" when given.
ApiQuery expiringQuery(const ExpiringAsk &ask);

class ReportsService
{
public:
    explicit ReportsService(ApiClient &api) : m_api(&api) {}

    // GET "/reports/analytics". An answer that is not an object fails.
    QCoro::Task<std::shared_ptr<const AnalyticsAnswer>> analytics(AnalyticsAsk ask) const;
    // GET "/reports/invoices". An answer that is not an object fails.
    QCoro::Task<std::shared_ptr<const InvoicesAnswer>> invoices(InvoicesAsk ask) const;
    // GET "/reports/sales-payments". An answer that is not an object fails.
    QCoro::Task<std::shared_ptr<const SalesPaymentsAnswer>> salesPayments(SalesPaymentsAsk ask) const;
    // GET "/stock/batches": a list of batches.
    QCoro::Task<std::shared_ptr<const QList<ExpiringBatch>>> expiringBatches(ExpiringAsk ask) const;
    // GET "/reports/receivables-aging", without query. An answer that is not an object fails.
    QCoro::Task<std::shared_ptr<const ReceivablesAnswer>> receivables() const;
    // GET "/reports/integrity", without query. An answer that is not an object fails.
    QCoro::Task<std::shared_ptr<const IntegrityAnswer>> integrity() const;
    // GET "/branches": a list, each item a branch (Branch::fromJson: a
    // branch without a text id, name or code fails the whole read).
    QCoro::Task<QList<Branch>> branches() const;
    // GET "/users": a list of objects, read for their "id" and "name".
    QCoro::Task<QList<ReportUser>> users() const;

private:
    ApiClient *m_api;
};

} // namespace tandivo::reports
