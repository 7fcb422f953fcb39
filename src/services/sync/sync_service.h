#pragma once

// SyncService: the timed upload loop and the sync read-outs the screens show.
//
//     SyncService sync(client, engine);
//     connect(&sync, &SyncService::changed, strip, &OfflineBar::refresh);
//     sync.start();                       // after sign-in; a second call does nothing
//     co_await sync.tick();               // the till's upload chip
//
// A pass counts the outbox and the kept actions (action_store.h) and, when
// rows wait, uploads them and sends the signed-in user's kept actions that
// no screen holds. A pass with
// nothing to upload, and every pass while the service counts as unreachable,
// first asks the service's "/health" (one small request), so that a drop is
// noticed and a return is seen within one pass; while unreachable, a pass
// uploads only after that answer. Passes run at start, on a one-shot timer
// re-armed after every pass (20 s while rows wait or the service is
// unreachable, 120 s otherwise), at once when a request gets an answer after
// one that got none, and when the till asks. Passes never overlap: tick()
// returns at once while one runs. A pass never lets a failure escape.
//
// While the loop runs, a document written to the engine's outbox, the
// verdicts of any upload (the loop's or another's), and every kept action
// written or removed are counted at once (no pass), and the timer follows
// the new count.
//
// Read-outs, each change followed by changed():
// - online: the last request (or completed upload) reached the service;
// - pending: rows waiting for upload and kept actions waiting to be sent
//   (also another user's, until that user signs in) at the last count;
// - parked: rows refused five times, never sent again, and kept actions set
//   aside as damaged; they keep the outbox from counting as all uploaded
//   (allUploaded);
// - keptActions: the kept actions among the pending, mineToSend those of the
//   signed-in user;
// - saveRefusal: why what is written now would not be kept, as the outbox
//   last found;
// - staleSince: save time of the cached answer served last while no answer
//   came; cleared by the next answered request (without a notification of
//   its own).
//
// The pull of reference data runs beside the loop, never waited for by
// it nor by the start: pullReferenceData starts it and returns. One pull
// runs at a time; asked again meanwhile, it pulls once more when it ends,
// for the newest branch asked. A failed pull says why (pullError) and is
// tried again after the retry interval (60 s), and at once when the service
// answers after a time without answers, while a token is held (a sign-in
// pulls anew). pullLanded() follows every pull that refreshed the tables.
//
// While it runs, the service holds the client's onReachability and
// onCacheServed. All on the interface thread. The client and engine must
// outlive the service.

#include "data/local/kept_action_store.h"
#include "data/local/outbox_store.h"
#include "services/sync/pull_rows.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <exception>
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
    static constexpr std::chrono::milliseconds defaultPullRetryInterval{60000};

    enum class PullState {
        none,    // no pull asked for in this run
        running, // a pull is under way
        failed,  // the last pull failed; it is tried again
        landed,  // the last pull replaced the tables
    };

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
    // Cancels the timers and gives back the client's callbacks; a pull that
    // fails from now on is not tried again until start().
    void stop();

    // Starts the pull of reference data for the branch (none: the user's
    // own) and returns at once.
    void pullReferenceData(std::optional<QString> branchId);
    // How long a failed pull waits before it is tried again.
    void setPullRetryInterval(std::chrono::milliseconds interval) { m_pullRetryInterval = interval; }
    PullState pullState() const { return m_pullState; }
    // Why the last pull failed; none unless pullState() is failed.
    std::exception_ptr pullError() const { return m_pullError; }
    // The elements the last landed pull left out (a text over 1 MiB).
    const QList<sync::RejectedRow> &pullRejected() const { return m_pullRejected; }
    // What the pulls written since the landing before this one changed in
    // the tables (a pull that failed after writing included).
    const db::StagedChanges &pullChanges() const { return m_pullChanges; }

    bool isRunning() const { return m_running; }
    // A pass or a pull runs: the client and the engine must outlive both.
    bool isBusy() const { return m_busy || m_pullState == PullState::running; }
    // The interval the timer is armed with; none while stopped.
    std::optional<std::chrono::milliseconds> armedInterval() const;

    bool online() const { return m_online; }
    qint64 pending() const { return m_counts.pending; }
    qint64 parked() const { return m_counts.parked; }
    qint64 keptActions() const { return m_kept.waiting; }
    qint64 mineToSend() const { return m_kept.mine; }
    std::optional<QDateTime> staleSince() const { return m_staleSince; }
    // Why a document written now would not be kept on this computer (its
    // disk is full, its database cannot be written); none while it would be.
    std::optional<db::WriteRefusal> saveRefusal() const;
    // Nothing pending and nothing parked at the last count.
    bool allUploaded() const { return m_counts.pending == 0 && m_counts.parked == 0; }

Q_SIGNALS:
    void changed();
    // A pull refreshed the cached products, customers and stock items (see pullChanges()).
    void pullLanded();

private:
    void arm();
    std::chrono::milliseconds nextInterval() const;
    // Asks "/health"; any answer means reachable. OfflineException without one.
    QCoro::Task<> checkHealth();
    // Counts the outbox after a document was queued.
    QCoro::Task<> recount();
    struct Counted
    {
        db::OutboxCounts outbox;
        db::KeptCounts kept;
        quint64 started = 0; // the order in which the counts began
    };
    // The outbox and the kept actions.
    // None when the loop went away between its two reads.
    QCoro::Task<std::optional<Counted>> countAll();
    // Takes a count unless one begun after it was taken already (a pass's
    // count read before a sale was queued must not undo the recount that
    // followed the sale); true when a read-out changed.
    bool take(const Counted &counted);
    void noteReachable(bool reachable);
    void noteCacheServed(QDateTime savedAt);
    // Pulls until no newer ask waits, then settles the pull's state.
    QCoro::Task<> runPull();
    // A failed pull again, when a token is held and none runs.
    void retryPull();

    ApiClient &m_client;
    SyncEngine &m_engine;
    QTimer m_timer;
    bool m_running = false;
    bool m_busy = false;
    bool m_online = true;
    db::OutboxCounts m_counts; // the outbox's and the kept actions' together
    db::OutboxCounts m_outbox;
    db::KeptCounts m_kept;
    quint64 m_countsBegun = 0;
    quint64 m_countTaken = 0;
    std::optional<QDateTime> m_staleSince;
    std::chrono::milliseconds m_idleInterval = defaultIdleInterval;
    std::chrono::milliseconds m_waitingInterval = defaultWaitingInterval;

    QTimer m_pullRetry;
    std::chrono::milliseconds m_pullRetryInterval = defaultPullRetryInterval;
    std::optional<QString> m_pullBranch;
    bool m_pullAgain = false; // asked again while a pull ran
    bool m_stopped = false;   // no retry is armed after stop()
    PullState m_pullState = PullState::none;
    std::exception_ptr m_pullError;
    QList<sync::RejectedRow> m_pullRejected;
    db::StagedChanges m_pullChanges;
    db::StagedChanges m_unlandedChanges; // written by pulls since the last landing
};

} // namespace tandivo
