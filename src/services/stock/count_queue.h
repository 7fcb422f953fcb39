#pragma once

// The count sheet's pending counts and their saves. A valid count (0 or
// more) is kept under its line key, replacing an earlier one in its place,
// and restarts the save delay; when the delay passes, one request carries
// every pending count in the order the lines first got one. One request is
// in flight at a time: a save that comes due meanwhile waits for it, so an
// older count never lands after a newer one. A failed save puts back only
// the counts of lines that have no newer one pending. Each count carries the
// moment it was typed (later counts strictly later), so the service keeps the
// newest whatever order requests reach it in. After a request whose answer
// was lost, what the service holds is uncertain: later saves are not
// reported as saved; the sheet reads the lines back instead.
//
//     auto *queue = new CountQueue([api, id](QList<PendingCount> c) { return putCounts(api, id, c); }, this);
//     queue->queue(key, field->text());            // on every keystroke
//     if (!co_await queue->flush()) { ... }        // completion, leaving the sheet
//     connect(queue, &CountQueue::readBackNeeded, ...); // read the lines, then queue->readBack(lost)

#include "services/stock/stocktake.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <functional>

class QTimer;

namespace tandivo::stock {

class CountQueue : public QObject
{
    Q_OBJECT
public:
    using Sender = std::function<QCoro::Task<>(QList<PendingCount>)>;
    static constexpr std::chrono::milliseconds defaultDelay{2000};

    explicit CountQueue(Sender send, QObject *parent = nullptr);

    void setDelay(std::chrono::milliseconds delay);

    // Takes the text's count and restarts the delay; a text that is not a
    // count changes nothing. Whether it was taken.
    bool queue(const QString &key, const QString &text);

    // Sends what is pending now, after the request in flight; true when it
    // all reached the service (also when nothing was pending).
    QCoro::Task<bool> save();
    // Stops the delay and saves until nothing is pending or a save fails.
    QCoro::Task<bool> flush();
    // Stops the delay; nothing more is sent by itself.
    void stop();

    QList<PendingCount> pending() const;
    // Requests so far whose answer was lost (no answer, not a refusal).
    int lostAnswers() const { return m_lost; }
    // The lines were read back after `lost` lost answers: saves report as saved again.
    void readBack(int lost);
    int pendingCount() const { return int(m_order.size()); }
    bool isSending() const { return m_sending; }
    // Pending counts or a request under way.
    bool isBusy() const { return m_sending || !m_order.isEmpty(); }

Q_SIGNALS:
    // These counts reached the service.
    void saved(const QList<PendingCount> &counts);
    // A save went through after an answer was lost: what the service holds is
    // to be read back before anything shows as saved.
    void readBackNeeded();
    // A request ended, well or not.
    void requestEnded();

private:
    void put(const QString &key, double qty);

    Sender m_send;
    QTimer *m_timer;
    QStringList m_order;
    QHash<QString, PendingCount> m_values;
    QDateTime m_lastTyped;
    int m_lost = 0;
    int m_readBackAt = 0;
    bool m_sending = false;
};

} // namespace tandivo::stock
