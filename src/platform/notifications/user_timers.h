#pragma once

// A program run once at a wall-clock moment by the desktop's user service
// manager (systemd --user), whether or not the application runs then: what
// shows a notification with the application closed. Scheduling writes
// "<name>.timer" and "<name>.service" into the user's unit folder, where the
// manager says it reads units (files only
// their owner may read, holding the moment and the command and nothing
// else), has the manager read its units again, restarts the timer so that
// it counts from the new moment, and enables it, so that a new login or a
// restart of the computer before the moment starts it again. Cancelling
// stops and disables it and removes the files. All of it through the
// manager's D-Bus interface (org.freedesktop.systemd1), never a shell; the
// steps of one object run one after another, in the order they were asked.
//
//     SystemdUserTimers timers; // the session bus and the user's unit folder
//     const TimerJob job{QStringLiteral("tandivo-daily-summary"), at, program,
//                        {QStringLiteral("--notify"), QStringLiteral("daily-summary")}};
//     if (!co_await timers.schedule(job)) ... // no manager took it: nothing is armed under the name

#include "platform/app_paths.h"

#include <QCoro/QCoroTask>

#include <QDBusConnection>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tandivo::platform {

struct TimerJob
{
    QString name;    // both units' name: lower-case letters, digits and '-'
    QDateTime at;    // written as the local date and time of its own zone
    QString program; // an absolute path
    QStringList arguments;
};

class UserTimers
{
public:
    virtual ~UserTimers() = default;
    // Whether a user manager answers here.
    virtual QCoro::Task<bool> reachable() = 0;
    // Arms `job` in place of what was armed under its name. False when no
    // manager took it: nothing is then left armed under the name.
    virtual QCoro::Task<bool> schedule(TimerJob job) = 0;
    // Takes back what is armed under `name`, if anything.
    virtual QCoro::Task<> cancel(QString name) = 0;
};

// Where no user manager is to be asked: nothing is ever held.
class NoUserTimers final : public UserTimers
{
public:
    QCoro::Task<bool> reachable() override;
    QCoro::Task<bool> schedule(TimerJob job) override;
    QCoro::Task<> cancel(QString name) override;
};

struct SystemdTimerState;

class SystemdUserTimers final : public UserTimers
{
public:
    // `unitFolder`: the folder the manager reads the user's units from.
    explicit SystemdUserTimers(QDBusConnection bus = QDBusConnection::sessionBus(),
                               QString unitFolder = userUnitDir());
    ~SystemdUserTimers() override;

    QCoro::Task<bool> reachable() override;
    QCoro::Task<bool> schedule(TimerJob job) override;
    QCoro::Task<> cancel(QString name) override;

private:
    // Shared with the steps under way, which may end after this object is gone.
    std::shared_ptr<SystemdTimerState> m_state;
};

// OnCalendar= for `at`: its date and time on the clock of its zone, with the
// zone's name ("2026-03-29 20:00:00 Europe/Berlin"), so that the manager
// fires at that local time whatever its own zone. In UTC instead when the
// zone has no name the manager knows, or when its clock changes within
// three hours of `at` (a local time may then be shown twice).
QString calendarFor(const QDateTime &at);

// ExecStart= running `program` with `arguments`: each word quoted, '%'
// doubled (specifiers are resolved inside quotes too), no variables
// expanded (':'). None for a program path the manager refuses to run: not
// absolute, or holding a quote, a backslash or a control character.
std::optional<QString> execStartFor(const QString &program, const QStringList &arguments);

} // namespace tandivo::platform
