#pragma once

// The close-of-business summary on the service: today's figures, the
// settings of how it is sent, and a send of today's summary at once. The
// settings are never read from the cache, since a form filled from a stale
// copy would save it back over newer ones. A send goes to every recipient
// the service knows: it carries the action's clientUuid, so a retry after a
// lost answer sends nothing twice, and is kept until the service answered it
// (send_action.h).
//
//     DailySummaryService summary(scope.api());                         // reads
//     const DailySummary today = co_await summary.today();
//     DailySummaryService sender(scope.api(), scope.syncEngine());      // and the send
//     const SummarySent sent = co_await sender.sendNow(day, m_sendKey);

#include "services/reports/summary_answer.h"
#include "services/reports/summary_settings.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QDate>

namespace tandivo {
class ApiClient;
class SyncEngine;
} // namespace tandivo

namespace tandivo::reports {

class DailySummaryService
{
public:
    // Reads and the settings only.
    explicit DailySummaryService(ApiClient &api) : m_api(&api) {}
    DailySummaryService(ApiClient &api, SyncEngine &engine) : m_api(&api), m_engine(&engine) {}

    // GET "/reports/daily-summary", no query.
    QCoro::Task<DailySummary> today() const;
    // GET "/reports/daily-summary/settings".
    QCoro::Task<SummarySettings> settings() const;
    // PUT "/reports/daily-summary/settings" with the ten keys.
    QCoro::Task<> saveSettings(SummarySettings settings, int utcOffsetMinutes) const;
    // POST "/reports/daily-summary/send" with {"clientUuid"}: keyed by the
    // local day, so the next day's press is a send of its own. Only from a
    // service made with the engine.
    QCoro::Task<SummarySent> sendNow(QDate day, ActionKey key) const;

private:
    ApiClient *m_api;
    SyncEngine *m_engine = nullptr;
};

} // namespace tandivo::reports
