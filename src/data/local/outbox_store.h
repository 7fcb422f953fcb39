#pragma once

// OutboxStore: the `outbox_items` table, the documents that wait for upload.
//
//     db::OutboxStore outbox(database);
//     connect(&outbox, &db::OutboxStore::queued, ...);   // a document was written
//     connect(&outbox, &db::OutboxStore::settled, ...);  // an upload's verdicts were written
//     co_await outbox.insert(db::OutboxItemsCompanion::insert(uuid, "payment", json));
//
// A row is pending while it is not synced and has fewer than 5 refusals;
// with 5 it is parked: never sent again, but kept and counted. The sync
// engine owns the one store whose queued() and settled() the sync loop follows.

#include "data/local/app_database.h"
#include "data/local/outbox_items.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>

#include <optional>

namespace tandivo::db {

// Outbox rows by state: pending (not synced, attempts below 5) and parked
// (not synced, refused 5 times: never sent again, kept in view).
struct OutboxCounts
{
    qint64 pending = 0;
    qint64 parked = 0;
    bool operator==(const OutboxCounts &) const = default;
};

// The service's verdict on one outbox row: accepted (synced), or refused
// with the row's new attempts and refusal text.
struct OutboxVerdict
{
    QString clientUuid;
    bool accepted = false;
    qint64 attempts = 0;
    std::optional<QString> lastError;
};

// A pending row as the upload sends it: the payload is the stored text's own
// UTF-8 bytes, neither decoded nor converted.
struct OutboxUpload
{
    QString clientUuid;
    QString entity;
    QByteArray payloadJson;
    qint64 attempts = 0;
};

class OutboxStore : public QObject
{
    Q_OBJECT
public:
    // Rows with this many refusals are no longer pending.
    static constexpr int maxAttempts = 5;

    // The database must outlive the store.
    explicit OutboxStore(AppDatabase &database, QObject *parent = nullptr);

    // Inserts one row (use OutboxItemsCompanion::insert) and, once it is
    // written, emits queued(); an existing client UUID fails with DatabaseError,
    // a write the file refused with WriteFailure. Either way the database
    // notes whether the write was kept (writeRefusal()).
    QCoro::Task<> insert(OutboxItemsCompanion row);
    // Why a document written now would not be kept (a full disk, a file that
    // cannot be written), as the last insert or the opening check found; none
    // while it would be.
    std::optional<WriteRefusal> writeRefusal() const { return m_db.writeRefusal(); }
    // Pending rows, oldest created_at first.
    QCoro::Task<QList<OutboxItem>> pending();
    // The same rows, in the same order, as the upload needs them.
    QCoro::Task<QList<OutboxUpload>> pendingUploads();
    QCoro::Task<qint64> countPending();
    // Sets synced on the row of that UUID; returns the rows changed (0 or 1).
    QCoro::Task<int> markSynced(QString clientUuid);
    // Sets attempts and last_error on the row of that UUID; returns the rows changed.
    QCoro::Task<int> setAttempts(QString clientUuid, qint64 attempts, std::optional<QString> lastError);
    // Deletes the row of that UUID while it is not synced (a document the
    // service refused when it was posted straight) and emits settled().
    QCoro::Task<> withdraw(QString clientUuid);
    // Deletes synced rows created before `cutoff`; returns how many.
    QCoro::Task<int> deleteSyncedBefore(QDateTime cutoff);
    // Pending and parked rows counted by one query.
    QCoro::Task<OutboxCounts> counts();
    // Parked rows, oldest created_at first.
    QCoro::Task<QList<OutboxItem>> parked();
    // Applies the verdicts of one upload reply in their order, in one
    // transaction: an accepted row gets synced = 1, a refused one its
    // attempts and last_error. Verdicts naming no row change nothing. Once
    // written, emits settled().
    QCoro::Task<> applyVerdicts(QList<OutboxVerdict> verdicts);

Q_SIGNALS:
    // A document was written to the outbox.
    void queued(const QString &clientUuid);
    // An upload's verdicts were written: rows left pending or became parked.
    void settled();
    // writeRefusal() changed.
    void writeRefusalChanged();

private:
    void noteWrite(std::optional<WriteRefusal> refusal);

    AppDatabase &m_db;
};

} // namespace tandivo::db

// Implicitly shared members only: a growing list moves them in one block.
Q_DECLARE_TYPEINFO(tandivo::db::OutboxUpload, Q_RELOCATABLE_TYPE);
