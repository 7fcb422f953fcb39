#include "services/notices/daily_notice_arming.h"

#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/session/session_user.h"

#include "core/async.h"
#include "core/clock.h"

#include <QDebug>
#include <QPointer>
#include <QTimeZone>

#include <exception>
#include <optional>

namespace tandivo::notices {

namespace {

platform::NotificationSchedule &schedule(AppScope &scope)
{
    return scope.shared<platform::NotificationSchedule>();
}

// The schedule is process-wide and outlives every screen: what an arming
// must remember lives on it, under the notice's purpose.
QByteArray key(const SessionNotice &notice, const char *what)
{
    return QString(notice.notice.id.purpose + QLatin1String(what)).toUtf8();
}

// Counts every arming or taking back, so a slow read at sign-in can tell
// that newer settings were saved meanwhile.
quint64 timesApplied(AppScope &scope, const SessionNotice &notice)
{
    return schedule(scope).property(key(notice, "Applied").constData()).toULongLong();
}

// The notice is the user's who armed it: it goes when that session ends or
// another user signs in.
void endWithTheSession(AppScope &scope, const SessionNotice &notice)
{
    platform::NotificationSchedule &s = schedule(scope);
    const QByteArray armedFor = key(notice, "ArmedFor");
    const bool watching = s.property(armedFor.constData()).isValid();
    s.setProperty(armedFor.constData(), scope.session().user().userId.value_or(QString()));
    if (watching)
        return;
    Session *session = &scope.session();
    QObject::connect(session, &Session::changed, &s, [session, s = &s, armedFor, notice] {
        if (!notice.isFor(*session) ||
            session->user().userId.value_or(QString()) != s->property(armedFor.constData()).toString())
            s->cancel(notice.notice.id);
    });
}

} // namespace

QCoro::Task<bool> applyDailyNotice(AppScope &scope, SessionNotice notice, DailyTime time)
{
    const quint64 mine = timesApplied(scope, notice) + 1;
    schedule(scope).setProperty(key(notice, "Applied").constData(), mine);
    const std::optional<QString> armingFor = scope.session().user().userId;
    if (!time.on) {
        schedule(scope).cancel(notice.notice.id);
        co_return true;
    }
    // The notification server may answer after a sign-out, another user's
    // sign-in or a newer apply (a switch to off): then this one arms nothing,
    // and leaves alone what the newer one did.
    const auto stillWanted = [&scope, notice, mine, armingFor] {
        return timesApplied(scope, notice) == mine && notice.isFor(scope.session()) &&
               scope.session().user().userId == armingFor;
    };
    const bool armed =
        co_await armDaily(&schedule(scope), notice.notice, time.hour, time.minute, scope.clock().now(),
                          QTimeZone::systemTimeZone(), std::move(time.showToday), stillWanted);
    if (armed)
        endWithTheSession(scope, notice);
    co_return armed;
}

DailyNoticeSessions::DailyNoticeSessions(AppScope &scope, SessionNotice notice, Read read, QObject *parent)
    : QObject(parent), m_scope(scope), m_notice(std::move(notice)), m_read(std::move(read))
{
    Session *session = &scope.session();
    connect(session, &Session::changed, this, [this, session] {
        ++m_generation;
        if (m_notice.isFor(*session))
            startDetached(armForSession());
        else if (!session->signedIn()) // a timer an earlier run left goes too (a 401 at start)
            schedule(m_scope).cancel(m_notice.notice.id);
    });
}

QCoro::Task<> DailyNoticeSessions::armForSession()
{
    const quint64 generation = m_generation;
    const quint64 applied = timesApplied(m_scope, m_notice);
    QPointer<DailyNoticeSessions> self(this);
    const SessionNotice notice = m_notice;
    std::optional<DailyTime> time;
    try {
        time = co_await m_read(m_scope);
    } catch (const std::exception &e) {
        qDebug().noquote() << QString(notice.notice.name + QStringLiteral(" not armed at sign-in: ") +
                                      QString::fromUtf8(e.what()));
    } catch (...) {
        qDebug().noquote() << QString(notice.notice.name + QStringLiteral(" not armed at sign-in"));
    }
    // Settings saved while this read was under way are newer than its answer.
    if (!self || generation != m_generation || !time || !notice.isFor(m_scope.session()) ||
        applied != timesApplied(m_scope, notice))
        co_return;
    // What is off is taken back too: a timer of an earlier run outlives it.
    co_await applyDailyNotice(m_scope, notice, std::move(*time));
}

} // namespace tandivo::notices
