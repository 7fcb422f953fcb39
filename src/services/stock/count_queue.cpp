/*
 * Turns typed texts into pending counts and sends them as batches, one batch at a time. queue()
 * parses a text, put() stamps it into m_order and m_values, which hold the same keys, and the
 * timer fires save(). save() moves everything pending into a local batch, awaits the sender, then
 * either reports the batch or merges it back under what was typed meanwhile. flush() repeats
 * save() for callers that must know the outcome.
 */
#include "services/stock/count_queue.h"

#include <QCoro/QCoroSignal>

#include <QPointer>
#include <QTimer>

#include "core/async.h"
#include "data/remote/api_exception.h"

#include <algorithm>

namespace tandivo::stock {

CountQueue::CountQueue(Sender send, QObject *parent)
    : QObject(parent), m_send(std::move(send)), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(defaultDelay);
    connect(m_timer, &QTimer::timeout, this, [this] { startDetached(save()); });
}

void CountQueue::setDelay(std::chrono::milliseconds delay)
{
    m_timer->setInterval(delay);
}

bool CountQueue::queue(const QString &key, const QString &text)
{
    const std::optional<double> count = typedCount(text);
    if (!count) {
        // A count cleared or spoilt before it went is not sent.
        if (m_values.remove(key) > 0)
            m_order.removeOne(key);
        // The delay runs on while other lines still have counts waiting.
        if (m_order.isEmpty())
            m_timer->stop();
        return false;
    }
    put(key, *count);
    m_timer->start();
    return true;
}

void CountQueue::put(const QString &key, double qty)
{
    // Strictly later than the count before, even within one millisecond.
    QDateTime at = QDateTime::currentDateTimeUtc();
    // Also covers a clock set back: after a count at .005, a reading of .001 gives .006.
    if (m_lastTyped.isValid() && at <= m_lastTyped)
        at = m_lastTyped.addMSecs(1);
    m_lastTyped = at;
    // Typing A, B, then A again keeps the order A, B with A's newer figure.
    if (!m_values.contains(key))
        m_order.append(key);
    m_values.insert(key, PendingCount{key, qty, at});
}

QList<PendingCount> CountQueue::pending() const
{
    QList<PendingCount> out;
    out.reserve(m_order.size());
    for (const QString &key : m_order)
        out.append(m_values.value(key));
    return out;
}

void CountQueue::readBack(int lost)
{
    // The larger number wins, so a read-back that began before a further lost answer cannot undo a
    // later one. With m_lost at 2, readBack(1) still leaves the next good save asking for a
    // read-back.
    m_readBackAt = std::max(m_readBackAt, lost);
}

QCoro::Task<bool> CountQueue::save()
{
    // The queue may be destroyed while this coroutine is suspended, so members are touched after
    // an await only once self is checked.
    QPointer<CountQueue> self(this);
    // One request at a time: the counts taken later go after it.
    while (m_sending) {
        // A loop, since one signal can wake several waiting saves and the first to resume sets
        // m_sending again.
        co_await qCoro(this, &CountQueue::requestEnded);
        if (!self)
            co_return false;
    }
    if (m_order.isEmpty())
        co_return true;
    const QList<PendingCount> sent = pending();
    // Emptied before the await, so whatever these hold afterwards was typed during the request.
    m_order.clear();
    m_values.clear();
    m_sending = true;
    bool ok = true;
    bool answered = true;
    try {
        QCoro::Task<> sending = m_send(sent);
        co_await std::move(sending);
    } catch (const ApiException &) {
        ok = false;
    } catch (...) {
        // It may still reach the service later.
        ok = false;
        answered = false;
    }
    if (!self)
        co_return false;
    if (!answered)
        ++m_lost;
    if (ok && m_lost > m_readBackAt) {
        Q_EMIT readBackNeeded();
    } else if (ok) {
        Q_EMIT saved(sent);
    } else {
        // Back in front, unless the line got a newer count meanwhile.
        QStringList order;
        QHash<QString, PendingCount> values;
        // If A=3 and B=5 were sent and A=4 was typed meanwhile, a failure leaves B=5, A=4.
        for (const PendingCount &c : sent) {
            if (!m_values.contains(c.key)) {
                order.append(c.key);
                values.insert(c.key, c);
            }
        }
        for (const QString &key : std::as_const(m_order)) {
            order.append(key);
            values.insert(key, m_values.value(key));
        }
        m_order = std::move(order);
        m_values = std::move(values);
    }
    // Cleared before the signal, or the saves it wakes would find the flag set and wait again.
    m_sending = false;
    Q_EMIT requestEnded();
    co_return ok;
}

QCoro::Task<bool> CountQueue::flush()
{
    QPointer<CountQueue> self(this);
    m_timer->stop();
    // Counts typed during a save need another round; a failed save ends the loop, as its counts
    // are pending again and would keep it going.
    while (self && isBusy()) {
        QCoro::Task<bool> saving = save();
        const bool ok = co_await std::move(saving);
        if (!ok)
            co_return false;
    }
    co_return bool(self);
}

void CountQueue::stop()
{
    m_timer->stop();
}

} // namespace tandivo::stock
