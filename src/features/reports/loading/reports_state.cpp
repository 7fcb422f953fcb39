/*
 * Runs the loads behind the reports screen and decides which user actions need one. A setter
 * writes its value into m_filters, then either loads again or just emits changed(). load() works
 * from its own copy of the filters, gathers the answers aside, and at its end stores them in
 * m_answers with the key they were asked by in m_heldFor. The predicates compare that key with the
 * one today's filters give, which is how a stale answer is noticed. Since loads may overlap,
 * m_loadsStarted settles whose failure is shown and m_newestAsk whose answer is kept.
 */
#include "features/reports/loading/reports_state.h"

#include "features/reports/filters/report_range.h"
#include "features/reports/filters/report_traits.h"
#include "features/reports/loading/answer_requests.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "services/customers/customer_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/user_message.h"

#include <QPointer>

namespace tandivo::reports {

ReportsState::ReportsState(AppScope &scope, QString reportId, QObject *parent)
    : QObject(parent), m_scope(scope), m_reportId(std::move(reportId)), m_running(1)
{
    // Loading from the start: the first load runs once the screen listens.
}

ReportsState::~ReportsState()
{
    // A shop's answers and customers take longer to free than a frame lasts.
    releaseOffThread(std::move(m_answers));
    releaseOffThread(std::move(m_customers));
}

// Call once: it gives back the count the constructor put in m_running, and load() then adds its
// own (1, 0, 1). No changed() goes out at 0, so the screen is not told of an idle moment.
void ReportsState::start()
{
    --m_running;
    startDetached(load());
}

void ReportsState::refresh()
{
    startDetached(load());
}

ReportPeriod ReportsState::period() const
{
    return reportPeriod(m_filters, m_scope.clock().now());
}

QString ReportsState::rangeLabel() const
{
    return reports::rangeLabel(m_filters, period(), m_branches);
}

ReportInputs ReportsState::inputs() const
{
    // Values are given by position, so their order has to follow ReportInputs.
    return {m_reportId,
            m_filters,
            m_answers,
            m_customers,
            m_users,
            m_scope.settings().settings().currency,
            m_scope.clock().now(),
            rangeLabel()};
}

bool ReportsState::isHeldForOtherFilters(AnswerKind kind) const
{
    // An answer not held at all is not "held for other filters": callers that need it present test
    // that separately.
    if (!m_answers.holds(kind))
        return false;
    const auto it = m_heldFor.find(kind);
    // Held without a recorded key counts as other filters, which leads to a load rather than to
    // figures of unknown origin.
    return it == m_heldFor.end() || it->second != answerKey(kind, m_filters);
}

bool ReportsState::needsInvoiceDetailNow() const
{
    return needsInvoiceDetail(m_reportId) && m_filters.detail == DetailLevel::detailed &&
           (!m_answers.invoiceDetail || isHeldForOtherFilters(AnswerKind::invoiceDetail));
}

// A report with an answer of its own is judged by that answer alone. The others are judged by
// analytics, but when no analytics is held this gives false, so picking such a report starts no
// load; one already running, or refresh(), has to bring it.
bool ReportsState::needsLoadOnPick() const
{
    if (const std::optional<AnswerKind> own = ownAnswerOf(m_reportId))
        return !m_answers.holds(*own) || isHeldForOtherFilters(*own);
    if (m_reportId == u"ai_assistant")
        return false;
    // Figures of other filters are loaded again rather than shown under this range.
    return isHeldForOtherFilters(AnswerKind::analytics) || (m_answers.analytics && needsInvoiceDetailNow());
}

bool ReportsState::isReportReady() const
{
    // Analytics is required even for reports with their own answer, which is why answersToLoad()
    // adds it when it is missing.
    if (isLoading() || m_error || m_reportId == u"ai_assistant" || !m_answers.analytics)
        return false;
    return !needsLoadOnPick() && !needsInvoiceDetailNow();
}

void ReportsState::pick(const QString &reportId)
{
    // Set before needsLoadOnPick() and load(), which both read the picked report from m_reportId.
    m_reportId = reportId;
    Q_EMIT changed();
    if (needsLoadOnPick())
        startDetached(load());
}

// Setters do not compare the new value with the old one, so setting the same period twice loads
// twice.
void ReportsState::loadAgain()
{
    Q_EMIT changed();
    startDetached(load());
}

void ReportsState::setPeriod(PeriodKind kind)
{
    m_filters.period = kind;
    loadAgain();
}

void ReportsState::setCustomRange(DateRange range)
{
    m_filters.custom = std::move(range);
    // Range and kind are both in place before loadAgain(), because load() copies the filters as it
    // begins.
    m_filters.period = PeriodKind::custom;
    loadAgain();
}

void ReportsState::setBranch(std::optional<QString> branchId)
{
    m_filters.branchId = std::move(branchId);
    loadAgain();
}

void ReportsState::setExpiryDays(int days)
{
    m_filters.expiryDays = days;
    loadAgain();
}

void ReportsState::setCustomer(std::optional<QString> customerId)
{
    m_filters.customerId = std::move(customerId);
    loadAgain();
}

void ReportsState::setStaff(std::optional<QString> staffId)
{
    m_filters.staffId = std::move(staffId);
    loadAgain();
}

void ReportsState::setDetail(DetailLevel detail)
{
    m_filters.detail = detail;
    Q_EMIT changed();
    if (needsInvoiceDetailNow())
        startDetached(load());
}

void ReportsState::setGrouping(Grouping grouping)
{
    m_filters.grouping = grouping;
    Q_EMIT changed();
}

void ReportsState::setPerformanceOrder(PerformanceOrder order)
{
    m_filters.performanceOrder = order;
    Q_EMIT changed();
}

void ReportsState::setProfit(bool on)
{
    m_filters.profit = on;
    Q_EMIT changed();
}

void ReportsState::setPriceTier(std::optional<QString> tier)
{
    m_filters.priceTier = std::move(tier);
    Q_EMIT changed();
}

void ReportsState::setInvoiceLayout(InvoiceLayout layout)
{
    m_filters.invoiceLayout = layout;
    Q_EMIT changed();
}

QList<AnswerKind> ReportsState::answersToLoad(const QString &reportId) const
{
    if (const std::optional<AnswerKind> own = ownAnswerOf(reportId)) {
        // The first load of such a report asks for two answers, later ones for its own only.
        // Analytics then keeps its older key after a filter change, and picking a report built on
        // it loads it again.
        if (!m_answers.analytics)
            return {AnswerKind::analytics, *own};
        return {*own};
    }
    if (needsInvoiceDetail(reportId) && m_filters.detail == DetailLevel::detailed)
        return {AnswerKind::analytics, AnswerKind::invoiceDetail};
    return {AnswerKind::analytics};
}

QCoro::Task<> ReportsState::load()
{
    // The state can be destroyed during any co_await, so self is tested after each one before a
    // member is touched.
    QPointer<ReportsState> self(this);
    // Compared with m_loadsStarted at the end: if load 1 fails after load 2 has begun, 1 differs
    // from 2 and the failure is dropped.
    const quint64 load = ++m_loadsStarted;
    ++m_running;
    m_error.reset();
    Q_EMIT changed();

    // The filters and the period are fixed once for the whole load.
    const ReportFilters filters = m_filters;
    const ReportPeriod fixedPeriod = reportPeriod(filters, m_scope.clock().now());
    ApiClient &api = m_scope.api();
    const ReportsService service(api);
    // An answer waits here until the whole load has succeeded; its key comes from the copied
    // filters, not from m_filters, which may have changed by then.
    struct Asked
    {
        AnswerKind kind;
        quint64 ask;
        QString key;
        AnswerStore store;
    };
    QList<Asked> asked;
    // Stops quietly when the state went away meanwhile; the first failure ends it.
    auto read = [&]() -> QCoro::Task<> {
        // Lists are fetched only while empty, so later loads reuse them. The result lands in a
        // local first, as the member may no longer exist when the await returns.
        if (m_branches.isEmpty()) {
            QList<Branch> branches = co_await service.branches();
            if (!self)
                co_return;
            m_branches = std::move(branches);
        }
        if (usesPartyFilters(m_reportId)) {
            if (m_customers.isEmpty()) {
                // Tens of thousands in a large shop: read as they arrive, off the interface thread.
                CustomerService customerBook(api);
                QList<Customer> customers = co_await customerBook.list();
                if (!self)
                    co_return;
                m_customers = std::move(customers);
            }
            if (m_users.isEmpty()) {
                try {
                    QList<ReportUser> users = co_await service.users();
                    if (!self)
                        co_return;
                    m_users = std::move(users);
                } catch (...) {
                    // Without the users the cashier filter is not offered; the report still loads.
                    if (!self)
                        co_return;
                }
            }
        }
        // Read after the lists: a report picked meanwhile is the one loaded.
        for (const AnswerKind kind : answersToLoad(m_reportId)) {
            // The number is unique across kinds and loads, and is recorded before the wait so that
            // overlapping loads see it. A newer request displaces an older one still under way
            // even if the newer one then fails.
            const quint64 ask = ++m_asks;
            m_newestAsk[kind] = ask;
            AnswerStore store = co_await fetchAnswer(kind, api, filters, fixedPeriod);
            if (!self)
                co_return;
            asked.append({kind, ask, answerKey(kind, filters), std::move(store)});
        }
    };
    // The lambda and what it captures by reference live in this frame, which has to stay until the
    // task is awaited.
    QCoro::Task<> reading = read();
    // The exception is taken as a value; thrown from here, it would skip the decrement below and
    // leave the loading flag on.
    const Outcome<void> done = co_await outcomeOf(std::move(reading));
    const std::exception_ptr failure = done.error;
    if (!self)
        co_return;
    --m_running;
    // A failed load stores none of its answers, including those that did arrive, so the held set
    // is not partly replaced.
    if (failure) {
        if (load == m_loadsStarted)
            m_error = ui::prefixed(ui::failureFrom(failure), tr("Could not load reports: "),
                                   ui::Prefix::exceptRefusals);
    } else {
        for (Asked &a : asked) {
            // An answer asked for again meanwhile is the newer request's to give.
            if (m_newestAsk[a.kind] != a.ask)
                continue;
            // Answer and key are stored together: an answer under an old key would be reported as
            // held for the wrong filters.
            a.store(m_answers);
            m_heldFor[a.kind] = a.key;
        }
    }
    Q_EMIT changed();
}

} // namespace tandivo::reports
