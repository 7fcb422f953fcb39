#include "services/cash/cash_reminder_arming.h"

#include "services/cash/cash_notify.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/session/session_user.h"

#include "core/async.h"
#include "core/clock.h"
#include "platform/notifications/notification_schedule.h"

#include <QDebug>
#include <QPointer>

#include <exception>
#include <optional>

namespace tandivo::cash {

namespace {

platform::NotificationSchedule &notices(AppScope &scope)
{
    return scope.shared<platform::NotificationSchedule>();
}

// The reminder is the owner's who armed it: it goes when that session ends
// or another user signs in, not on to the login screen or a cashier's till.
void endWithTheSession(AppScope &scope)
{
    platform::NotificationSchedule &schedule = notices(scope);
    static constexpr const char *armedFor = "cashReminderArmedFor";
    const bool watching = schedule.property(armedFor).isValid();
    schedule.setProperty(armedFor, scope.session().user().userId.value_or(QString()));
    if (watching)
        return;
    Session *session = &scope.session();
    QObject::connect(session, &Session::changed, &schedule, [session, s = &schedule] {
        const SessionUser user = session->user();
        if (!user.isOwner || user.userId.value_or(QString()) != s->property(armedFor).toString())
            s->cancel(cashReminderId);
    });
}

bool ownerSignedIn(const Session &session)
{
    return session.signedIn() && session.user().isOwner;
}

// Counts every arming or taking back, so a slow read at sign-in can tell
// that the owner saved newer settings meanwhile.
constexpr const char *appliedCount = "cashReminderApplied";

quint64 timesApplied(AppScope &scope)
{
    return notices(scope).property(appliedCount).toULongLong();
}

} // namespace

QCoro::Task<bool> noCashRecordedToday(ApiClient *api, const Clock *clock, QTimeZone zone)
{
    // The day as the cash book asks for it: entries from today, one is enough.
    const QString today = clock->now().toTimeZone(zone).date().toString(QStringLiteral("yyyy-MM-dd"));
    try {
        const bool recorded = co_await hasCashEntriesFrom(*api, today);
        co_return !recorded;
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("cash reminder shown unchecked: ") + QString::fromUtf8(e.what());
    } catch (...) {
        qDebug() << "cash reminder shown unchecked";
    }
    co_return true;
}

QCoro::Task<bool> applyCashReminder(AppScope &scope, ReminderSettings settings)
{
    const quint64 mine = timesApplied(scope) + 1;
    notices(scope).setProperty(appliedCount, mine);
    const std::optional<QString> armingFor = scope.session().user().userId;
    CashNotify notify(notices(scope), scope.clock());
    if (!settings.enabled) {
        co_await notify.cancelCashReminder();
        co_return true;
    }
    platform::NotificationSchedule::ShowIf showToday;
    if (settings.skipIfEntered)
        showToday = [api = &scope.api(), clock = &scope.clock(), zone = QTimeZone::systemTimeZone()] {
            return noCashRecordedToday(api, clock, zone);
        };
    // The notification server may answer after a sign-out, another user's
    // sign-in or a newer apply (a switch to off): then this one arms nothing,
    // and leaves alone what the newer one did.
    const auto stillWanted = [&scope, mine, armingFor] {
        return timesApplied(scope) == mine && ownerSignedIn(scope.session()) &&
               scope.session().user().userId == armingFor;
    };
    const bool armed =
        co_await notify.scheduleCashReminder(settings.hour, settings.minute, std::move(showToday), stillWanted);
    if (armed)
        endWithTheSession(scope);
    co_return armed;
}

CashReminderSessions::CashReminderSessions(AppScope &scope, QObject *parent) : QObject(parent), m_scope(scope)
{
    Session *session = &scope.session();
    connect(session, &Session::changed, this, [this, session] {
        ++m_generation;
        if (ownerSignedIn(*session))
            startDetached(armForSession());
        else if (!session->signedIn()) // a timer an earlier run left goes too (a 401 at start)
            notices(m_scope).cancel(cashReminderId);
    });
}

QCoro::Task<> CashReminderSessions::armForSession()
{
    const quint64 generation = m_generation;
    const quint64 applied = timesApplied(m_scope);
    QPointer<CashReminderSessions> self(this);
    std::optional<ReminderSettings> settings;
    try {
        CashService cash(m_scope.api(), m_scope.syncEngine());
        const json::bj::value answer = co_await cash.reminder();
        settings = ReminderSettings::fromJson(answer);
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("cash reminder not armed at sign-in: ") + QString::fromUtf8(e.what());
    } catch (...) {
        qDebug() << "cash reminder not armed at sign-in";
    }
    // Settings saved while this read was under way are newer than its answer.
    if (!self || generation != m_generation || !settings || !ownerSignedIn(m_scope.session()) ||
        applied != timesApplied(m_scope))
        co_return;
    co_await applyCashReminder(m_scope, *settings);
}

} // namespace tandivo::cash
