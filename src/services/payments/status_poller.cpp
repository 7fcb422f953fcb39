/*
 * Polls a payment's status through the supplied check until there is a verdict. Timer ticks and
 * direct calls enter through checkNow, which starts check detached; check asks, records the status
 * and outcome, and announces its end before any verdict. lastLook joins a running check through
 * checkEnded and may run one more itself. The poller can be deleted while a coroutine is suspended
 * or a signal is handled, so a QPointer is tested before members are used again.
 */
#include "services/payments/status_poller.h"

#include "services/payments/payment_status.h"

#include "core/async.h"
#include "platform/finished_or_gone.h"

#include <QCoro/QCoroSignal>

#include <QPointer>

#include <optional>

namespace tandivo::payments {

StatusPoller::StatusPoller(Check check, std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent), m_check(std::move(check))
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, &StatusPoller::checkNow);
}

void StatusPoller::start()
{
    // The first check comes one interval after this call, not at once. Once the outcome is
    // decided, starting again does nothing.
    if (m_outcome == Outcome::waiting)
        m_timer.start();
}

void StatusPoller::checkNow()
{
    if (m_checking || m_outcome != Outcome::waiting)
        return;
    startDetached(check());
}

QCoro::Task<> StatusPoller::check()
{
    QPointer<StatusPoller> self(this);
    m_checking = true;
    Q_EMIT checkingChanged(true);
    if (!self)
        co_return;

    std::optional<QString> answered;
    try {
        QCoro::Task<QString> request = m_check();
        answered = co_await std::move(request);
    } catch (...) {
        // No answer, a refusal or a garbled answer: the next tick asks again.
    }
    if (!self)
        co_return;

    std::optional<Outcome> verdict;
    if (answered) {
        m_status = *answered;
        switch (paymentStatusOf(*answered)) {
        case PaymentStatus::approved:
            verdict = Outcome::approved;
            break;
        case PaymentStatus::declined:
            verdict = Outcome::declined;
            break;
        case PaymentStatus::error:
            verdict = Outcome::failed;
            break;
        case PaymentStatus::pending:
            break;
        }
    }
    // A verdict counts only while the outcome is open; otherwise it is dropped, so that decided is
    // not emitted a second time.
    if (verdict && m_outcome == Outcome::waiting) {
        m_outcome = *verdict;
        m_timer.stop();
    } else {
        verdict.reset();
    }
    // The flag and the outcome are settled before the signal, so a slot that asks isChecking or
    // outcome sees the final state.
    m_checking = false;
    Q_EMIT checkingChanged(false);
    if (self && verdict)
        Q_EMIT decided(*verdict);
}

QCoro::Task<bool> StatusPoller::checkEnded()
{
    // Both signals feed this one awaited object: true when the check ends, false when the poller
    // is destroyed, which would otherwise leave the wait without an end. As the connections'
    // context it also takes them down when the coroutine finishes.
    platform::WidgetEnd end;
    connect(this, &StatusPoller::checkingChanged, &end, [&end](bool checking) {
        if (!checking)
            end.end(true, 0);
    });
    connect(this, &QObject::destroyed, &end, [&end] { end.end(false, 0); });
    const std::tuple<bool, int> ended = co_await qCoro(&end, &platform::WidgetEnd::ended);
    co_return std::get<0>(ended);
}

QCoro::Task<StatusPoller::Outcome> StatusPoller::lastLook()
{
    QPointer<StatusPoller> self(this);
    // Stopped first, so that no tick starts another check during the waits below.
    m_timer.stop();
    if (m_checking) {
        QCoro::Task<bool> ended = checkEnded();
        if (!co_await std::move(ended) || !self)
            co_return Outcome::waiting;
    }
    // The check just waited for may have decided already; then no further request is made.
    if (m_outcome != Outcome::waiting)
        co_return m_outcome;
    QCoro::Task<> last = check();
    co_await std::move(last);
    if (!self)
        co_return Outcome::waiting;
    co_return m_outcome;
}

} // namespace tandivo::payments
