/*
 * Drives two activities on one thread: upload passes on a single-shot timer, and a reference pull
 * with a retry timer of its own. A pass counts, probes or uploads, counts again and re-arms;
 * recounts set off by store signals may land in the middle of it. noteReachable() links the two:
 * an answer after a silence starts a pass and retries a failed pull. Code that touches members
 * after a co_await first checks a QPointer, because the service may be destroyed meanwhile.
 */
#include "services/sync/sync_service.h"

#include "core/async.h"
#include "data/remote/api_client.h"
#include "services/sync/sync_engine.h"

#include <QPointer>

#include <utility>

namespace tandivo {

SyncService::SyncService(ApiClient &client, SyncEngine &engine, QObject *parent)
    : QObject(parent), m_client(client), m_engine(engine)
{
    m_timer.setSingleShot(true);
    // Every pass re-arms the timer as it ends, so a firing that meets a
    // running pass needs no arming of its own.
    connect(&m_timer, &QTimer::timeout, this, [this] { startDetached(tick()); });
    m_pullRetry.setSingleShot(true);
    connect(&m_pullRetry, &QTimer::timeout, this, &SyncService::retryPull);
    // Like the client's callbacks, the outbox is followed only while the loop runs.
    // An upload outside a pass (the checkout's, the till's chip) settles rows
    // too: the count follows it at once, not at the next pass.
    const auto follow = [this] {
        if (m_running)
            startDetached(recount());
    };
    connect(&m_engine.outbox(), &db::OutboxStore::queued, this, follow);
    connect(&m_engine.outbox(), &db::OutboxStore::settled, this, follow);
    connect(&m_engine.actions(), &ActionStore::changed, this, follow);
    connect(&m_engine.outbox(), &db::OutboxStore::writeRefusalChanged, this, &SyncService::changed);
}

std::optional<db::WriteRefusal> SyncService::saveRefusal() const
{
    return m_engine.outbox().writeRefusal();
}

SyncService::~SyncService()
{
    stop();
}

void SyncService::setIntervals(std::chrono::milliseconds idle, std::chrono::milliseconds waiting)
{
    m_idleInterval = idle;
    m_waitingInterval = waiting;
}

std::optional<std::chrono::milliseconds> SyncService::armedInterval() const
{
    if (!m_running)
        return std::nullopt;
    return m_timer.intervalAsDuration();
}

void SyncService::start()
{
    if (m_running)
        return;
    m_running = true;
    m_stopped = false;
    m_client.setOnReachability([this](bool reachable) { noteReachable(reachable); });
    m_client.setOnCacheServed([this](QDateTime savedAt) { noteCacheServed(std::move(savedAt)); });
    startDetached(tick());
    arm();
}

void SyncService::stop()
{
    m_timer.stop();
    m_pullRetry.stop();
    // Set ahead of the early return, so that stopping a loop that never started also keeps a pull
    // under way from arming its retry. m_running cannot serve for this, as a pull asked for before
    // start() may be retried.
    m_stopped = true;
    if (!m_running)
        return;
    m_running = false;
    m_client.setOnReachability({});
    m_client.setOnCacheServed({});
}

std::chrono::milliseconds SyncService::nextInterval() const
{
    // With 0 pending and online the wait is 120 s by default; 3 pending, or 0 pending while
    // offline, give 20 s. Parked rows do not shorten it.
    return m_counts.pending == 0 && m_online ? m_idleInterval : m_waitingInterval;
}

void SyncService::arm()
{
    m_timer.start(nextInterval());
}

QCoro::Task<> SyncService::checkHealth()
{
    try {
        co_await m_client.getText(healthPath);
    } catch (const ApiException &) {
        // A refusal is an answer: the service is there.
    }
}

QCoro::Task<std::optional<SyncService::Counted>> SyncService::countAll()
{
    QPointer<SyncService> self(this);
    Counted counted;
    // Numbered before the first read: if a pass begins count 4 and a recount begins 5, and 5 is
    // taken first, take() drops 4.
    counted.started = ++m_countsBegun;
    counted.outbox = co_await m_engine.counts();
    if (!self)
        co_return std::nullopt;
    counted.kept = co_await m_engine.actions().counts();
    co_return counted;
}

bool SyncService::take(const Counted &counted)
{
    if (counted.started < m_countTaken)
        return false;
    m_countTaken = counted.started;
    const db::OutboxCounts both{counted.outbox.pending + counted.kept.waiting,
                                counted.outbox.parked + counted.kept.damaged};
    // The kept counts are compared on their own because mine can change while both totals stay the
    // same.
    const bool differs = both != m_counts || counted.kept != m_kept;
    m_outbox = counted.outbox;
    m_kept = counted.kept;
    m_counts = both;
    return differs;
}

QCoro::Task<> SyncService::recount()
{
    QPointer<SyncService> self(this);
    std::optional<Counted> counted;
    try {
        counted = co_await countAll();
    } catch (const std::exception &) {
        co_return; // the next pass counts again
    }
    // The timer is re-armed below only when the interval itself changes. The first waiting row
    // cuts 120 s to 20 s; a second leaves the countdown running, so steady sales cannot keep
    // putting the pass off.
    if (!self || !counted || !take(*counted))
        co_return;
    Q_EMIT changed();
    // A pass re-arms as it ends; between passes the timer follows the count.
    if (m_running && !m_busy && m_timer.intervalAsDuration() != nextInterval())
        arm();
}

QCoro::Task<> SyncService::tick()
{
    if (m_busy)
        co_return;
    m_busy = true;
    QPointer<SyncService> self(this);
    try {
        const std::optional<Counted> counted = co_await countAll();
        if (!self || !counted)
            co_return;
        if (take(*counted))
            Q_EMIT changed();
        // Another user's kept actions do not count here, as this pass cannot send them. With 0
        // outbox rows, 2 waiting and 0 mine it only asks for health, yet the timer stays at the
        // shorter interval.
        const bool toSend = m_outbox.pending > 0 || m_kept.mine > 0;
        if (!m_online || !toSend) {
            co_await checkHealth();
            if (!self)
                co_return;
            noteReachable(true); // without the loop's callbacks, the pass itself says so
        }
        if (toSend) {
            if (m_outbox.pending > 0) {
                co_await m_engine.pushPending();
                if (!self)
                    co_return;
            }
            if (m_kept.mine > 0) {
                co_await m_engine.actions().sendKept();
                if (!self)
                    co_return;
            }
            // take() must stay on the left of the || below: the other way round, an offline state
            // would skip it and lose the new count.
            const std::optional<Counted> after = co_await countAll();
            if (!self || !after)
                co_return;
            // The upload's own verdicts may have been counted already.
            const bool differs = take(*after) || !m_online;
            m_online = true;
            if (differs)
                Q_EMIT changed();
        }
    } catch (const OfflineException &) {
        if (!self)
            co_return;
        if (m_online) {
            m_online = false;
            Q_EMIT changed();
        }
    } catch (...) {
        // A refusal of the upload (such as 401), a database error or a
        // malformed reply: the rows stay, the next pass tries again.
        if (!self)
            co_return;
        Q_EMIT changed();
    }
    // Reached after success and after every handled failure. The early returns inside the try and
    // its handlers leave m_busy set only when the service is gone.
    m_busy = false;
    if (m_running)
        arm();
}

void SyncService::noteReachable(bool reachable)
{
    // Done before the comparison, so that an answer clears the mark even when m_online was already
    // true.
    if (reachable)
        m_staleSince.reset();
    if (reachable == m_online)
        return;
    m_online = reachable;
    Q_EMIT changed();
    if (reachable) {
        startDetached(tick());
        retryPull();
    }
}

void SyncService::noteCacheServed(QDateTime savedAt)
{
    m_staleSince = std::move(savedAt);
    Q_EMIT changed();
}

void SyncService::pullReferenceData(std::optional<QString> branchId)
{
    // Stored even while a pull runs, since runPull() reads it afresh each round. Asked for B and
    // then C during a pull for A, it runs once more, for C alone.
    m_pullBranch = std::move(branchId);
    m_pullRetry.stop();
    if (m_pullState == PullState::running) {
        m_pullAgain = true;
        return;
    }
    startDetached(runPull());
}

void SyncService::retryPull()
{
    if (m_pullState != PullState::failed || !m_client.token())
        return;
    m_pullRetry.stop();
    startDetached(runPull());
}

QCoro::Task<> SyncService::runPull()
{
    QPointer<SyncService> self(this);
    m_pullState = PullState::running;
    m_pullError = nullptr;
    Q_EMIT changed();
    std::exception_ptr failure;
    QList<sync::RejectedRow> rejected;
    do {
        // Cleared before the wait, so that an ask made during it survives to the loop's test. The
        // failure is reset too: only the last round decides the outcome.
        m_pullAgain = false;
        failure = nullptr;
        try {
            QCoro::Task<sync::Pulled> pulling = m_engine.pullDown(m_pullBranch);
            sync::Pulled pulled = co_await std::move(pulling);
            rejected = std::move(pulled.rejected);
            // If one round lands and the next fails, the changes stay here for the next landing to
            // report with its own.
            if (self)
                m_unlandedChanges.add(pulled.changes);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
    } while (m_pullAgain);
    m_pullError = failure;
    if (failure) {
        m_pullState = PullState::failed;
        if (!m_stopped)
            m_pullRetry.start(m_pullRetryInterval);
        Q_EMIT changed();
        co_return;
    }
    m_pullState = PullState::landed;
    m_pullRejected = std::move(rejected);
    m_pullChanges = std::exchange(m_unlandedChanges, {});
    Q_EMIT pullLanded();
    // A slot of pullLanded() may have destroyed the service.
    if (self)
        Q_EMIT changed();
}

} // namespace tandivo
