#include "services/stock/count_queue.h"

#include <QCoro/QCoroSignal>

#include <QPointer>
#include <QTimer>

#include "core/async.h"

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
    if (!m_values.contains(key))
        m_order.append(key);
    m_values.insert(key, qty);
}

QList<PendingCount> CountQueue::pending() const
{
    QList<PendingCount> out;
    out.reserve(m_order.size());
    for (const QString &key : m_order)
        out.append({key, m_values.value(key)});
    return out;
}

QCoro::Task<bool> CountQueue::save()
{
    QPointer<CountQueue> self(this);
    // One request at a time: the counts taken later go after it.
    while (m_sending) {
        co_await qCoro(this, &CountQueue::requestEnded);
        if (!self)
            co_return false;
    }
    if (m_order.isEmpty())
        co_return true;
    const QList<PendingCount> sent = pending();
    m_order.clear();
    m_values.clear();
    m_sending = true;
    bool ok = true;
    try {
        QCoro::Task<> sending = m_send(sent);
        co_await std::move(sending);
    } catch (...) {
        ok = false;
    }
    if (!self)
        co_return false;
    if (ok) {
        Q_EMIT saved(sent);
    } else {
        // Back in front, unless the line got a newer count meanwhile.
        QStringList order;
        QHash<QString, double> values;
        for (const PendingCount &c : sent) {
            if (!m_values.contains(c.key)) {
                order.append(c.key);
                values.insert(c.key, c.qty);
            }
        }
        for (const QString &key : std::as_const(m_order)) {
            order.append(key);
            values.insert(key, m_values.value(key));
        }
        m_order = std::move(order);
        m_values = std::move(values);
    }
    m_sending = false;
    Q_EMIT requestEnded();
    co_return ok;
}

QCoro::Task<bool> CountQueue::flush()
{
    QPointer<CountQueue> self(this);
    m_timer->stop();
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
