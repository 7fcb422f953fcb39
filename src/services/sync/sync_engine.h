#pragma once

// SyncEngine: the outbox of documents that must not be lost while the line
// is down, its upload to "/sync/push", and the pull of reference data from
// "/sync/pull" into the three cached tables.
//
//     SyncEngine engine(client, database, preferences);
//     const QString uuid = co_await engine.enqueue(documents::salesOrder, order);   // the till
//     const int accepted = co_await engine.pushPending();
//     co_await engine.pullDown(session.branchId());
//
// Every document carries its client UUID in "clientUuid"; the service
// answers a repeat "duplicate-skipped", so uploading a row twice (a lost
// reply, a kill before the row was marked, the till's upload beside the
// loop's) never makes a second document. A row stays pending until the
// service accepts it; a row refused five times is parked: never sent again,
// not pending, but counted and listed (parkedCount, parkedItems) so that
// nothing reports "all uploaded" while it exists.
//
// Every document written to the outbox is announced by outbox().queued(), so
// that the sync loop counts it at once.
//
// Beside the outbox the engine keeps the confirmed actions sent straight to
// the service (actions(), see action_store.h and send_action.h), which the
// sync loop sends again once no screen holds them.
//
// The engine has no lock: upload runs may overlap. Its own steps run on the
// interface thread; all database work on the database's worker. The client,
// database, preferences and clock must outlive the engine.

#include "core/clock.h"
#include "data/local/outbox_store.h"
#include "data/local/reference_store.h"
#include "services/sync/action_store.h"
#include "services/sync/document_kinds.h"
#include "services/sync/pull_rows.h"

#include <QCoro/QCoroTask>

#include <boost/json/object.hpp>

#include <QSet>
#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

namespace platform {
class Preferences;
}

class SyncEngine
{
public:
    // Outbox rows per upload request.
    static constexpr qsizetype batchSize = 100;
    // Uploaded rows are deleted this long after their creation.
    static constexpr qint64 keepUploadedSeconds = 7 * 24 * 3600;
    static constexpr const char *deviceIdKey = "sync.deviceId";

    SyncEngine(ApiClient &client, db::AppDatabase &database, platform::Preferences &preferences,
               const Clock &clock = Clock::system());
    SyncEngine(const SyncEngine &) = delete;
    SyncEngine &operator=(const SyncEngine &) = delete;

    ApiClient &client() const { return m_client; }
    // The outbox; its queued() follows every enqueue.
    db::OutboxStore &outbox() { return m_outbox; }
    // The confirmed actions kept until the service answered them.
    ActionStore &actions() { return m_actions; }

    // Writes one document of that kind to the outbox and returns its client
    // UUID: the one given, else a new UUID v4. The stored payload is a copy of
    // `payload` whose "clientUuid" is that UUID. A UUID already in the outbox
    // fails with db::DatabaseError.
    QCoro::Task<QString> enqueue(DocumentKind kind, boost::json::object payload,
                                 std::optional<QString> clientUuid = std::nullopt);

    // Writes a document that is about to be posted straight to the outbox
    // under `clientUuid`, held: this process's uploads leave it out until it
    // is let go, so the post and an upload do not race, while a till killed
    // before the answer came finds it pending after the restart. Let go with
    // settleHeld: accepted (the service answered: marked uploaded), refused
    // (taken out again), or neither (no answer: it stays pending).
    QCoro::Task<> enqueueHeld(DocumentKind kind, boost::json::object payload, QString clientUuid);
    enum class HeldOutcome { accepted, refused, unanswered };
    QCoro::Task<> settleHeld(QString clientUuid, HeldOutcome outcome);

    // Uploads the pending rows, oldest first, in requests of at most 100 to
    // "/sync/push"; returns the number of results the service accepted.
    // "applied" and "duplicate-skipped" mark the row uploaded; any other
    // status is a refusal that counts one attempt on the row (its attempts
    // when this run selected it, plus one) and keeps the refusal text (the
    // result's "error", else its "status", else "rejected"); rows the reply
    // does not name are left as they are, and a result naming a row that was
    // not in its request marks nothing (only the rows sent can be answered
    // for). A failed request or an unreadable
    // reply (ApiException, OfflineException, json::FormatError) ends the run
    // at once: earlier batches keep their marks, no attempt is counted for
    // the failed batch, and neither lastError nor pruning is touched. With
    // nothing pending no request is made. A completed run sets lastError to
    // its first refusal text (none without one) and prunes.
    QCoro::Task<int> pushPending();

    // Rows waiting for upload (not synced, fewer than 5 refusals).
    QCoro::Task<qint64> pendingCount();
    // Rows refused five times, which are no longer sent.
    QCoro::Task<qint64> parkedCount();
    // Pending and parked rows, counted by one query.
    QCoro::Task<db::OutboxCounts> counts();
    // The parked rows, oldest first, each with its last refusal text.
    QCoro::Task<QList<db::OutboxItem>> parkedItems();

    // Deletes uploaded rows created more than 7 days ago; returns how many.
    QCoro::Task<int> prune();

    // Refreshes the cached products, customers and stock items from
    // "/sync/pull" (query "branchId" when given) in one transaction. When no
    // answer comes, the response cache's saved reply for the same branch is
    // used. A reply without the three lists, or an element without a text
    // "id", fails before anything is written; a repeated id fails the
    // transaction and the tables keep their rows. An element holding a text
    // over 1 MiB is left out (the rest land); the elements left out are
    // returned, with what the pull changed in each table.
    QCoro::Task<sync::Pulled> pullDown(std::optional<QString> branchId);

    // The first refusal text of the last completed upload run; none when it
    // had none or nothing was pending.
    std::optional<QString> lastError() const { return m_lastError; }
    // A caller whose run failed as a whole (no connection) records why.
    void setLastError(std::optional<QString> error) { m_lastError = std::move(error); }

    // This till's upload id under "sync.deviceId": made (UUID v4) and stored
    // on first use, then kept.
    QString deviceId();

private:
    ApiClient &m_client;
    db::OutboxStore m_outbox;
    db::ReferenceStore m_reference;
    ActionStore m_actions;
    platform::Preferences &m_preferences;
    const Clock &m_clock;
    std::optional<QString> m_lastError;
    std::optional<QString> m_deviceId;
    QSet<QString> m_held;
};

} // namespace tandivo
