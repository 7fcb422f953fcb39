#pragma once

// Asking the service how a payment stands, every interval and on demand,
// until it is approved, declined or failed. At most one check is under way at
// a time: a tick or a "check now" while one runs is skipped. A failed check
// is ignored (the next tick asks again). The outcome is decided once: a
// payment is reported approved at most once, whatever answers come later.
//
//     auto *poller = new StatusPoller(check, std::chrono::seconds(3), dialog);
//     connect(poller, &StatusPoller::decided, dialog, [](StatusPoller::Outcome o) { ... });
//     poller->start();
//     ...
//     // giving up: one more look, so that a payment approved meanwhile is not lost
//     const StatusPoller::Outcome last = co_await poller->lastLook();

#include <QCoro/QCoroTask>

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tandivo::payments {

class StatusPoller : public QObject
{
    Q_OBJECT
public:
    // One status request; its answer's status text.
    using Check = std::function<QCoro::Task<QString>()>;
    enum class Outcome { waiting, approved, declined, failed };

    StatusPoller(Check check, std::chrono::milliseconds interval, QObject *parent = nullptr);

    // Starts checking every interval.
    void start();
    // Checks now, unless a check is under way or the outcome is decided.
    void checkNow();
    // No more checks by the timer (a check under way still ends).
    void stop() { m_timer.stop(); }

    bool isChecking() const { return m_checking; }
    Outcome outcome() const { return m_outcome; }
    // The last status answered ("PENDING" before any).
    const QString &status() const { return m_status; }

    // Stops checking and gives the outcome after one more look: it waits for
    // a check under way, then, unless that decided, checks once more. When
    // the poller goes away meanwhile, gives `waiting`.
    QCoro::Task<Outcome> lastLook();

Q_SIGNALS:
    void checkingChanged(bool checking);
    // Once, when the payment is approved, declined or failed.
    void decided(tandivo::payments::StatusPoller::Outcome outcome);

private:
    QCoro::Task<> check();
    // Waits until the check under way ends; false when the poller went away.
    QCoro::Task<bool> checkEnded();

    Check m_check;
    QTimer m_timer;
    QString m_status = QStringLiteral("PENDING");
    Outcome m_outcome = Outcome::waiting;
    bool m_checking = false;
};

} // namespace tandivo::payments
