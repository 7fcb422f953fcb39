#pragma once

// The close-of-business summary on the service: today's figures, the
// settings of how it is sent, and a send of today's summary at once. The
// settings are never read from the cache, since a form filled from a stale
// copy would save it back over newer ones. A send goes to every recipient
// the service knows: it carries the action's clientUuid, so a retry after a
// lost answer sends nothing twice.
//
//     DailySummaryService summary(scope.api());
//     const DailySummary today = co_await summary.today();
//     const SummarySent sent = co_await summary.sendNow(m_sendKey);

#include "services/reports/summary_answer.h"
#include "services/reports/summary_settings.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QDate>

namespace tandivo {
class ApiClient;
}

namespace tandivo::reports {

class DailySummaryService
{
public:
    explicit DailySummaryService(ApiClient &api) : m_api(&api) {}

    // GET "/reports/daily-summary", no query.
    QCoro::Task<DailySummary> today() const;
    // GET "/reports/daily-summary/settings".
    QCoro::Task<SummarySettings> settings() const;
    // PUT "/reports/daily-summary/settings" with the ten keys.
    QCoro::Task<> saveSettings(SummarySettings settings, int utcOffsetMinutes) const;
    // POST "/reports/daily-summary/send" with {"clientUuid"}: keyed by the
    // local day, so the next day's press is a send of its own.
    QCoro::Task<SummarySent> sendNow(QDate day, ActionKey key) const;

private:
    ApiClient *m_api;
};

} // namespace tandivo::reports
