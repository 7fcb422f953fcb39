#include "services/cash/cash_reminder_arming.h"

#include "services/cash/cash_notify.h"
#include "services/cash/cash_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/session/session_user.h"

#include "core/clock.h"

#include <QDebug>

#include <exception>

namespace tandivo::cash {

namespace {

// The reminder is the owner's who armed it: it goes when that session ends
// or another user signs in, not on to the login screen or a cashier's till.
bool ownerSignedIn(const Session &session)
{
    return session.signedIn() && session.user().isOwner;
}

notices::SessionNotice ownersReminder()
{
    return {cashReminder(), ownerSignedIn};
}

notices::DailyTime reminderTime(AppScope &scope, const ReminderSettings &settings)
{
    notices::DailyTime time{settings.enabled, settings.hour, settings.minute};
    if (settings.skipIfEntered)
        time.showToday = [api = &scope.api(), clock = &scope.clock(), zone = QTimeZone::systemTimeZone()] {
            return noCashRecordedToday(api, clock, zone);
        };
    return time;
}

QCoro::Task<notices::DailyTime> readReminder(AppScope &scope)
{
    CashService cash(scope.api(), scope.syncEngine());
    const json::bj::value answer = co_await cash.reminder();
    co_return reminderTime(scope, ReminderSettings::fromJson(answer));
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
    return notices::applyDailyNotice(scope, ownersReminder(), reminderTime(scope, settings));
}

CashReminderSessions::CashReminderSessions(AppScope &scope, QObject *parent)
    : notices::DailyNoticeSessions(scope, ownersReminder(), readReminder, parent)
{}

} // namespace tandivo::cash
