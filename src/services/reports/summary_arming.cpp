#include "services/reports/summary_arming.h"

#include "services/reports/summary_notify.h"
#include "services/reports/summary_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/session/session_user.h"

#include "core/async.h"
#include "core/clock.h"
#include "core/outcome.h"
#include "platform/notifications/notification_schedule.h"

#include <QDebug>
#include <QPointer>

#include <optional>

namespace tandivo::reports {

namespace {

platform::NotificationSchedule &notices(AppScope &scope)
{
    return scope.shared<platform::NotificationSchedule>();
}

bool readsReports(const Session &session)
{
    return session.signedIn() && session.user().canSetCustomerPrivileges();
}

constexpr const char *armedFor = "dailySummaryArmedFor";
// Counts every arming or taking back, so a slow read at sign-in can tell
// that newer settings were saved meanwhile.
constexpr const char *appliedCount = "dailySummaryApplied";

quint64 timesApplied(AppScope &scope)
{
    return notices(scope).property(appliedCount).toULongLong();
}

// The notification is the user's who armed it: it goes when that session
// ends or another user signs in.
void endWithTheSession(AppScope &scope)
{
    platform::NotificationSchedule &schedule = notices(scope);
    const bool watching = schedule.property(armedFor).isValid();
    schedule.setProperty(armedFor, scope.session().user().userId.value_or(QString()));
    if (watching)
        return;
    Session *session = &scope.session();
    QObject::connect(session, &Session::changed, &schedule, [session, s = &schedule] {
        if (!readsReports(*session) || session->user().userId.value_or(QString()) != s->property(armedFor).toString())
            s->cancel(dailySummaryId);
    });
}

} // namespace

QCoro::Task<bool> applyDailySummary(AppScope &scope, SummarySettings settings)
{
    const quint64 mine = timesApplied(scope) + 1;
    notices(scope).setProperty(appliedCount, mine);
    const std::optional<QString> armingFor = scope.session().user().userId;
    SummaryNotify notify(notices(scope), scope.clock());
    if (!settings.notifiesHere()) {
        co_await notify.cancelDailySummaryNotification();
        co_return true;
    }
    // The server may answer after a sign-out or a newer apply: then this one
    // arms nothing and leaves alone what the newer one did.
    const auto stillWanted = [&scope, mine, armingFor] {
        return timesApplied(scope) == mine && readsReports(scope.session()) &&
               scope.session().user().userId == armingFor;
    };
    const bool armed = co_await notify.scheduleDailySummaryNotification(settings.hour, settings.minute, stillWanted);
    if (armed)
        endWithTheSession(scope);
    co_return armed;
}

DailySummarySessions::DailySummarySessions(AppScope &scope, QObject *parent) : QObject(parent), m_scope(scope)
{
    Session *session = &scope.session();
    connect(session, &Session::changed, this, [this, session] {
        ++m_generation;
        if (readsReports(*session))
            startDetached(armForSession());
        else if (!session->signedIn()) // a timer an earlier run left goes too (a 401 at start)
            notices(m_scope).cancel(dailySummaryId);
    });
}

QCoro::Task<> DailySummarySessions::armForSession()
{
    const quint64 generation = m_generation;
    const quint64 applied = timesApplied(m_scope);
    QPointer<DailySummarySessions> self(this);
    DailySummaryService summary(m_scope.api());
    QCoro::Task<SummarySettings> reading = summary.settings();
    Outcome<SummarySettings> read = co_await outcomeOf(std::move(reading));
    if (!read) {
        qDebug() << "daily summary not armed at sign-in: the settings could not be read";
        co_return;
    }
    // Settings saved while this read was under way are newer than its answer.
    if (!self || generation != m_generation || !readsReports(m_scope.session()) || applied != timesApplied(m_scope))
        co_return;
    // What is off is taken back too: a timer of an earlier run outlives it.
    co_await applyDailySummary(m_scope, *read.value);
}

} // namespace tandivo::reports
