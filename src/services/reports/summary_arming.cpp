#include "services/reports/summary_arming.h"

#include "services/reports/summary_notify.h"
#include "services/reports/summary_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/session/session_user.h"

namespace tandivo::reports {

namespace {

bool readsReports(const Session &session)
{
    return session.signedIn() && session.user().canSetCustomerPrivileges();
}

notices::SessionNotice readersSummary()
{
    return {dailySummary(), readsReports};
}

notices::DailyTime summaryTime(const SummarySettings &settings)
{
    return {settings.notifiesHere(), settings.hour, settings.minute};
}

QCoro::Task<notices::DailyTime> readSummary(AppScope &scope)
{
    DailySummaryService summary(scope.api());
    const SummarySettings settings = co_await summary.settings();
    co_return summaryTime(settings);
}

} // namespace

QCoro::Task<bool> applyDailySummary(AppScope &scope, SummarySettings settings)
{
    return notices::applyDailyNotice(scope, readersSummary(), summaryTime(settings));
}

DailySummarySessions::DailySummarySessions(AppScope &scope, QObject *parent)
    : notices::DailyNoticeSessions(scope, readersSummary(), readSummary, parent)
{}

} // namespace tandivo::reports
