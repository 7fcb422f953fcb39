#pragma once

// This device's daily cash reminder, armed from the settings the service
// keeps: when an owner's session begins (CashReminderSessions, made once by
// the application) and whenever the reminder screen loads or saves
// (applyCashReminder). It is the owner's who armed it: signing out, or
// another user signing in, takes it back. With "Skip if I've already
// recorded today" on, the service is asked when it comes due whether the day
// has a cash entry; none is shown then, and the next day's is armed anyway.
//
//     CashReminderSessions reminders(scope); // before the session is restored
//     if (!co_await applyCashReminder(scope, settings)) ... // no notification can appear here

#include "services/cash/cash_reminder.h"
#include "services/notices/daily_notice_arming.h"

#include <QCoro/QCoroTask>

#include <QTimeZone>

namespace tandivo {
class ApiClient;
class AppScope;
class Clock;
} // namespace tandivo

namespace tandivo::cash {

// Whether today, on the clock of `zone`, has no cash entry in any book; also
// true when the service cannot tell (better a reminder too many than a day
// missed).
QCoro::Task<bool> noCashRecordedToday(ApiClient *api, const Clock *clock, QTimeZone zone);

// Arms the reminder for the next time the local clock shows the settings'
// time, or takes it back when they switch it off. False when it could not
// be armed (no notification can be shown here).
QCoro::Task<bool> applyCashReminder(AppScope &scope, ReminderSettings settings);

// Follows the scope's session from now on: every sign-in or restore of an
// owner reads "/cash/reminder" and arms from it. A failed read arms nothing
// and shows nothing; the next start or screen visit tries again.
class CashReminderSessions : public notices::DailyNoticeSessions
{
public:
    explicit CashReminderSessions(AppScope &scope, QObject *parent = nullptr);
};

} // namespace tandivo::cash
