/*
 * Fetches the data behind the reports and describes each fetch by a key made of the filters it
 * depends on. fetchAnswer() does not touch the held answers itself: it returns a step that does so
 * when the caller runs it with the HeldAnswers to fill. A filter added to a request has to go into
 * answerKey() too, or an answer for its old value would have the same key.
 */
#include "features/reports/loading/answer_requests.h"

#include "core/iso_text.h"
#include "core/off_thread.h"

#include <QStringList>

namespace tandivo::reports {

namespace {

// Holds the choice, not the moment: "This month" is "3" whenever it is asked. A custom period adds
// its two ends, so two different ranges get different keys.
QString periodKey(const ReportFilters &f)
{
    QString key = QString::number(int(f.period));
    if (f.period == PeriodKind::custom && f.custom)
        key += u'|' + isoLocalText(f.custom->start) + u'|' + isoLocalText(f.custom->end);
    return key;
}

// A held answer replaced: a shop's answer takes longer to free than a frame lasts.
template <typename T> void replaceHeld(std::shared_ptr<const T> &held, std::shared_ptr<const T> now)
{
    // The first answer replaces a null pointer, and then there is nothing to release.
    if (std::shared_ptr<const T> old = std::exchange(held, std::move(now)))
        releaseOffThread(std::move(old));
}

QString idKey(const std::optional<QString> &id)
{
    // "-" cannot be told from an id "-" alone, but an id always has a mark before it.
    return id ? u'=' + *id : QStringLiteral("-");
}

} // namespace

// None covers the salesperson and customer reports too, though needsInvoiceDetail() is true for
// them.
std::optional<AnswerKind> ownAnswerOf(const QString &reportId)
{
    if (reportId == u"invoices")
        return AnswerKind::invoices;
    if (reportId == u"sales_payments")
        return AnswerKind::salesPayments;
    if (reportId == u"expiring")
        return AnswerKind::expiring;
    if (reportId == u"receivables")
        return AnswerKind::receivables;
    if (reportId == u"integrity")
        return AnswerKind::integrity;
    return std::nullopt;
}

QString answerKey(AnswerKind kind, const ReportFilters &f)
{
    switch (kind) {
    case AnswerKind::analytics:
    case AnswerKind::invoiceDetail:
        return QStringList{periodKey(f), idKey(f.branchId)}.join(u'\n');
    case AnswerKind::invoices:
    case AnswerKind::salesPayments:
        // Each part has a fixed place, so a customer cannot pass for a cashier: this month with
        // only branch b1 chosen gives "3", "=b1", "-", "-" on four lines.
        return QStringList{periodKey(f), idKey(f.branchId), idKey(f.customerId), idKey(f.staffId)}.join(
            u'\n');
    case AnswerKind::expiring:
        return QStringList{QString::number(f.expiryDays), idKey(f.branchId)}.join(u'\n');
    // No filter affects these two, so their key is the same empty text each time.
    case AnswerKind::receivables:
    case AnswerKind::integrity:
        break;
    }
    return QString();
}

// The filters and the period are taken by value so that the coroutine owns them while it waits.
// The client is a reference and must outlive the task.
QCoro::Task<AnswerStore> fetchAnswer(AnswerKind kind, ApiClient &api, ReportFilters f, ReportPeriod period)
{
    const ReportsService service(api);
    switch (kind) {
    case AnswerKind::analytics: {
        const AnalyticsAsk ask{period, f.branchId};
        std::shared_ptr<const AnalyticsAnswer> a = co_await service.analytics(ask);
        // The step shares ownership of the answer, which therefore lives on after the coroutine
        // has ended.
        AnswerStore store = [a](HeldAnswers &h) { replaceHeld(h.analytics, a); };
        co_return store;
    }
    case AnswerKind::invoiceDetail: {
        // Customer and staff are left out on purpose, as answerKey() has neither for this kind.
        const InvoicesAsk ask{period, f.branchId, std::nullopt, std::nullopt, salesDetailTypes()};
        std::shared_ptr<const InvoicesAnswer> a = co_await service.invoices(ask);
        AnswerStore store = [a](HeldAnswers &h) { replaceHeld(h.invoiceDetail, a); };
        co_return store;
    }
    case AnswerKind::invoices: {
        const InvoicesAsk ask{period, f.branchId, f.customerId, f.staffId, std::nullopt};
        std::shared_ptr<const InvoicesAnswer> a = co_await service.invoices(ask);
        AnswerStore store = [a](HeldAnswers &h) { replaceHeld(h.invoices, a); };
        co_return store;
    }
    case AnswerKind::salesPayments: {
        const SalesPaymentsAsk ask{period, f.branchId, f.customerId, f.staffId};
        std::shared_ptr<const SalesPaymentsAnswer> a = co_await service.salesPayments(ask);
        AnswerStore store = [a](HeldAnswers &h) { replaceHeld(h.salesPayments, a); };
        co_return store;
    }
    case AnswerKind::expiring: {
        const ExpiringAsk ask{f.expiryDays, f.branchId};
        std::shared_ptr<const QList<ExpiringBatch>> a = co_await service.expiringBatches(ask);
        AnswerStore store = [a](HeldAnswers &h) { replaceHeld(h.expiring, a); };
        co_return store;
    }
    case AnswerKind::receivables: {
        std::shared_ptr<const ReceivablesAnswer> a = co_await service.receivables();
        AnswerStore store = [a](HeldAnswers &h) { replaceHeld(h.receivables, a); };
        co_return store;
    }
    case AnswerKind::integrity: {
        std::shared_ptr<const IntegrityAnswer> a = co_await service.integrity();
        AnswerStore store = [a](HeldAnswers &h) { replaceHeld(h.integrity, a); };
        co_return store;
    }
    }
    // Reached only by a value outside the enum. The step is then empty, and calling an empty
    // std::function throws.
    co_return AnswerStore();
}

} // namespace tandivo::reports
