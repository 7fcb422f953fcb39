#pragma once

// This device's close-of-business notification, armed from the settings the
// service keeps: when the session of a user who reads the reports begins
// (DailySummarySessions, made once by the application) and whenever the
// summary settings load or save (applyDailySummary). It is the user's who
// armed it: signing out, or another user signing in, takes it back.
//
//     DailySummarySessions summaries(scope); // before the session is restored
//     if (!co_await applyDailySummary(scope, settings)) ... // none can appear here

#include "services/notices/daily_notice_arming.h"
#include "services/reports/summary_settings.h"

#include <QCoro/QCoroTask>


namespace tandivo {
class AppScope;
}

namespace tandivo::reports {

// Arms the notification for the next closing time when the summary and the
// notification are both on, else takes it back. False when it could not be
// armed (no notification can be shown here).
QCoro::Task<bool> applyDailySummary(AppScope &scope, SummarySettings settings);

// Follows the scope's session from now on: every sign-in or restore of a
// manager or administrator reads the settings and arms from them. A failed
// read arms nothing; the next start or settings visit tries again.
class DailySummarySessions : public notices::DailyNoticeSessions
{
public:
    explicit DailySummarySessions(AppScope &scope, QObject *parent = nullptr);
};

} // namespace tandivo::reports
