#pragma once

// What the reports screen shows, without its widgets: the report picked, the
// filters, the answers held and the lists the filters offer, and the loads
// that fill them. The screen draws from it and tells it what the user did;
// it says when anything shown changed.
//
//     ReportsState state(scope, QStringLiteral("expiring"));
//     connect(&state, &ReportsState::changed, this, &Screen::redraw);
//     state.start();                        // the first load
//     state.setPeriod(PeriodKind::today);   // loads again
//     state.setGrouping(Grouping::month);   // only redraws
//
// Loads run side by side, never queued or cancelled. Each records, for each
// answer it asks for, the filters it asked with; the answer it gets is kept
// only when no newer request of that answer was made meanwhile. The loading
// flag stays on until the last running load ends. A failure is shown only
// when no newer load has started; the answers held before it stay.
// Picking a report whose answer is held for other filters loads it again.

#include "features/reports/blocks/report_inputs.h"
#include "features/reports/filters/report_filters.h"
#include "features/reports/loading/held_answers.h"

#include "data/models/business_records.h"
#include "data/models/customer.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QObject>
#include <map>

#include <optional>

namespace tandivo {
class AppScope;
}

namespace tandivo::reports {

class ReportsState : public QObject
{
    Q_OBJECT
public:
    ReportsState(AppScope &scope, QString reportId, QObject *parent = nullptr);
    ~ReportsState() override;

    const QString &reportId() const { return m_reportId; }
    const ReportFilters &filters() const { return m_filters; }
    const HeldAnswers &answers() const { return m_answers; }
    const QList<Branch> &branches() const { return m_branches; }
    const QList<Customer> &customers() const { return m_customers; }
    const QList<ReportUser> &users() const { return m_users; }
    bool isLoading() const { return m_running > 0; }
    const std::optional<QString> &error() const { return m_error; }
    // Whether what the current report is built from has arrived for the
    // filters set now, with no load running and no failure shown: only then
    // is there a report to print or send.
    bool isReportReady() const;

    // The period as of now, and its line of text with the location.
    ReportPeriod period() const;
    QString rangeLabel() const;
    // Everything a build of the current report reads, as values.
    ReportInputs inputs() const;
    // Whether `kind` is held for filters other than the ones set now.
    bool isHeldForOtherFilters(AnswerKind kind) const;

    // The first load, once the screen listens.
    void start();
    // "Refresh" and "Retry".
    void refresh();

    // A catalogue entry without a page of its own.
    void pick(const QString &reportId);
    // Filters that change what the service selects: each loads again.
    void setPeriod(PeriodKind kind);
    void setCustomRange(DateRange range);
    void setBranch(std::optional<QString> branchId);
    void setExpiryDays(int days);
    void setCustomer(std::optional<QString> customerId);
    void setStaff(std::optional<QString> staffId);
    // "Detailed" loads the invoices the detailed reports group, when they are not held for these filters.
    void setDetail(DetailLevel detail);
    // Filters of the layout alone: each only redraws.
    void setGrouping(Grouping grouping);
    void setPerformanceOrder(PerformanceOrder order);
    void setProfit(bool on);
    void setPriceTier(std::optional<QString> tier);
    void setInvoiceLayout(InvoiceLayout layout);

    // One load of the current report, as "Refresh" runs it.
    QCoro::Task<> load();

Q_SIGNALS:
    // Something shown changed: the report, a filter, an answer, a list, the
    // loading flag or the error.
    void changed();

private:
    bool needsLoadOnPick() const;
    bool needsInvoiceDetailNow() const;
    // The answers a load of `reportId` asks for, in order.
    QList<AnswerKind> answersToLoad(const QString &reportId) const;
    void loadAgain();

    AppScope &m_scope;
    QString m_reportId;
    ReportFilters m_filters;
    HeldAnswers m_answers;
    std::map<AnswerKind, QString> m_heldFor;   // the filters each held answer was selected by
    std::map<AnswerKind, quint64> m_newestAsk; // the newest request of each answer
    QList<Branch> m_branches;
    QList<Customer> m_customers;
    QList<ReportUser> m_users;
    int m_running = 0;
    quint64 m_loadsStarted = 0;
    quint64 m_asks = 0;
    std::optional<QString> m_error;
};

} // namespace tandivo::reports
