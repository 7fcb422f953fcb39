#pragma once

// A daily notice of this device armed from settings the service keeps, for
// the user signed in: when a session of a user it is for begins
// (DailyNoticeSessions, made once by the application) and whenever its
// settings screen loads or saves (applyDailyNotice). It is the user's who
// armed it: signing out, or another user signing in, takes it back. Each
// apply or taking back is counted, so that one whose notification server
// answers late, or a read at sign-in that ends late, arms nothing once newer
// settings came, and leaves alone what the newer one did.
//
//     const SessionNotice reminder{{cashReminderId, QStringLiteral("cash reminder"), text}, ownerSignedIn};
//     if (!co_await applyDailyNotice(scope, reminder, {true, 18, 0})) ... // none can appear here

#include "services/notices/daily_notice.h"

#include <QCoro/QCoroTask>

#include <QObject>

namespace tandivo {
class AppScope;
class Session;
} // namespace tandivo

namespace tandivo::notices {

struct SessionNotice
{
    DailyNotice notice;
    // Whether the session signed in now is one the notice is for.
    bool (*isFor)(const Session &) = nullptr;
};

// When the notice comes, as its settings say.
struct DailyTime
{
    bool on = false;
    int hour = 0;
    int minute = 0;
    // Asked each time it comes due whether that day's is shown.
    platform::NotificationSchedule::ShowIf showToday = {};
};

// Arms the notice for the next time the local clock shows `time`, or takes it
// back when it is off. False when it could not be armed (no notification can
// be shown here).
QCoro::Task<bool> applyDailyNotice(AppScope &scope, SessionNotice notice, DailyTime time);

class DailyNoticeSessions : public QObject
{
    Q_OBJECT
public:
    // Reads the notice's settings from the service; throws when it cannot.
    using Read = QCoro::Task<DailyTime> (*)(AppScope &scope);

    // Follows the scope's session from now on: every sign-in or restore of
    // a user the notice is for reads its settings and arms from them. A
    // failed read arms nothing; the next start or settings visit tries again.
    DailyNoticeSessions(AppScope &scope, SessionNotice notice, Read read, QObject *parent = nullptr);

    // The read and the arming for the session signed in now.
    QCoro::Task<> armForSession();

private:
    AppScope &m_scope;
    SessionNotice m_notice;
    Read m_read;
    // Bumped by every change of session: a read that ends after a newer
    // change arms nothing.
    quint64 m_generation = 0;
};

} // namespace tandivo::notices
