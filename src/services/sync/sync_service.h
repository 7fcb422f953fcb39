#pragma once

// SyncService: the timed upload loop and the sync read-outs the screens show.
//
//     SyncService sync(client, engine);
//     connect(&sync, &SyncService::changed, strip, &OfflineBar::refresh);
//     sync.start();                       // after sign-in; a second call does nothing
//     co_await sync.tick();               // the till's upload chip
//
// A pass counts the outbox and, when rows wait, uploads them. A pass with
// nothing to upload, and every pass while the service counts as unreachable,
// first asks the service's "/health" (one small request), so that a drop is
// noticed and a return is seen within one pass; while unreachable, a pass
// uploads only after that answer. Passes run at start, on a one-shot timer
// re-armed after every pass (20 s while rows wait or the service is
// unreachable, 120 s otherwise), at once when a request gets an answer after
// one that got none, and when the till asks. Passes never overlap: tick()
// returns at once while one runs. A pass never lets a failure escape.
//
// While the loop runs, a document written to the engine's outbox is counted
// at once (no pass), and the timer follows the new count.
//
// Read-outs, each change followed by changed():
// - online: the last request (or completed upload) reached the service;
// - pending: rows waiting for upload at the last count;
// - parked: rows refused five times, never sent again; they keep the
//   outbox from counting as all uploaded (allUploaded);
// - staleSince: save time of the cached answer served last while no answer
//   came; cleared by the next answered request (without a notification of
//   its own).
//
// While it runs, the service holds the client's onReachability and
// onCacheServed. All on the interface thread. The client and engine must
// outlive the service.

#include "data/local/outbox_store.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

namespace tandivo {

class ApiClient;
class SyncEngine;

class SyncService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultIdleInterval{120000};
    static constexpr std::chrono::milliseconds defaultWaitingInterval{20000};
    static inline const QString healthPath = QStringLiteral("/health");

    SyncService(ApiClient &client, SyncEngine &engine, QObject *parent = nullptr);
    // Stops the loop.
    ~SyncService() override;

    // The timer's intervals: `idle` when nothing is pending, `waiting` while
    // rows wait or the service is unreachable. Takes effect at the next arming.
    void setIntervals(std::chrono::milliseconds idle, std::chrono::milliseconds waiting);

    // Starts the loop: takes the client's callbacks, starts a pass and arms
    // the timer. Does nothing while the loop runs.
    void start();
    // One pass; returns at once while a pass runs.
    QCoro::Task<> tick();
    // Cancels the timer and gives back the client's callbacks.
    void stop();

    bool isRunning() const { return m_running; }
    bool isBusy() const { return m_busy; }
    // The interval the timer is armed with; none while stopped.
    std::optional<std::chrono::milliseconds> armedInterval() const;

    bool online() const { return m_online; }
    qint64 pending() const { return m_counts.pending; }
    qint64 parked() const { return m_counts.parked; }
    std::optional<QDateTime> staleSince() const { return m_staleSince; }
    // Nothing pending and nothing parked at the last count.
    bool allUploaded() const { return m_counts.pending == 0 && m_counts.parked == 0; }

Q_SIGNALS:
    void changed();

private:
    void arm();
    std::chrono::milliseconds nextInterval() const;
    // Asks "/health"; any answer means reachable. OfflineException without one.
    QCoro::Task<> checkHealth();
    // Counts the outbox after a document was queued.
    QCoro::Task<> recount();
    void noteReachable(bool reachable);
    void noteCacheServed(QDateTime savedAt);

    ApiClient &m_client;
    SyncEngine &m_engine;
    QTimer m_timer;
    bool m_running = false;
    bool m_busy = false;
    bool m_online = true;
    db::OutboxCounts m_counts;
    std::optional<QDateTime> m_staleSince;
    std::chrono::milliseconds m_idleInterval = defaultIdleInterval;
    std::chrono::milliseconds m_waitingInterval = defaultWaitingInterval;
};

} // namespace tandivo
