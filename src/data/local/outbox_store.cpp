/*
 * Runs the outbox's SQL as named jobs on the database and hands their results back as tasks. A row
 * enters through insert(), is read for upload, changes state through applyVerdicts() or the
 * single-row setters, and leaves through withdraw() or deleteSyncedBefore(). Pending and parked
 * are not stored but follow from synced and attempts, so the conditions in the queries must agree
 * on maxAttempts. insert(), withdraw() and applyVerdicts() resume after their write to emit
 * signals, behind a QPointer because the store may be gone by then; the other writers emit
 * nothing.
 */
#include "data/local/outbox_store.h"

#include "data/local/table_rows.h"

#include <QPointer>

namespace tandivo::db {

namespace {

// Shared by markSynced() and applyVerdicts(). It leaves attempts and last_error alone, so a row
// accepted after two refusals still shows both.
QString markSyncedSql()
{
    return QStringLiteral("UPDATE \"outbox_items\" SET \"synced\" = 1 WHERE \"client_uuid\" = ?");
}

QString setAttemptsSql()
{
    return QStringLiteral(
        "UPDATE \"outbox_items\" SET \"attempts\" = ?, \"last_error\" = ? WHERE \"client_uuid\" = ?");
}

QVariantList attemptsValues(const QString &clientUuid, qint64 attempts,
                            const std::optional<QString> &lastError)
{
    // The order follows the placeholders of setAttemptsSql(), with the UUID last. An invalid
    // QVariant binds NULL, so a missing error text clears an earlier one.
    return {attempts, lastError ? QVariant(*lastError) : QVariant(), clientUuid};
}

QString pendingWhere()
{
    // Starts with a space because callers append it straight to a SELECT. With maxAttempts at 5, a
    // row with 4 attempts still matches and one with 5 does not.
    return QStringLiteral(" WHERE \"synced\" = 0 AND \"attempts\" < %1").arg(OutboxStore::maxAttempts);
}

} // namespace

OutboxStore::OutboxStore(AppDatabase &database, QObject *parent) : QObject(parent), m_db(database) {}

QCoro::Task<> OutboxStore::insert(OutboxItemsCompanion row)
{
    QPointer<OutboxStore> self(this);
    // Read before the row is moved into the job below; queued() needs it after the write.
    const QString uuid = row.clientUuid.present() ? row.clientUuid.value() : QString();
    // Made before the co_await: g++ 12 destroys a lambda made inside one twice.
    std::function<void(QSqlDatabase &)> write = [row = std::move(row)](QSqlDatabase &db) {
        // The false asks for a plain insert, so a UUID already stored fails instead of overwriting
        // its document.
        writeRow(db, OutboxItems::info(), OutboxItems::cells(row), false);
    };
    QCoro::Task<> written = m_db.run<void>(QStringLiteral("outbox_items.insert"), std::move(write));
    try {
        co_await std::move(written);
    } catch (const WriteFailure &e) {
        // Records why the write was refused, then rethrows so the caller learns that the document
        // was not kept. Other errors pass by without a call to noteWrite().
        if (self)
            self->noteWrite(e.refusal());
        throw;
    }
    if (self) {
        // Clears an earlier refusal before queued() goes out, so a listener that asks
        // writeRefusal() then finds none.
        self->noteWrite(std::nullopt);
        Q_EMIT self->queued(uuid);
    }
}

void OutboxStore::noteWrite(std::optional<WriteRefusal> refusal)
{
    // Two inserts refused for the same reason signal once. The new state is stored before the
    // signal, so listeners read the current value.
    if (m_db.writeRefusal() == refusal)
        return;
    m_db.noteWrite(refusal);
    Q_EMIT writeRefusalChanged();
}

QCoro::Task<QList<OutboxItem>> OutboxStore::pending()
{
    return m_db.run<QList<OutboxItem>>(QStringLiteral("outbox_items.selectPending"), [](QSqlDatabase &db) {
        return selectRows<OutboxItems>(
            db, selectAllSql<OutboxItems>(pendingWhere() + QStringLiteral(" ORDER BY \"created_at\" ASC")));
    });
}

QCoro::Task<QList<OutboxUpload>> OutboxStore::pendingUploads()
{
    // Filter and order must stay those of pending(). attempts goes along because a refusal verdict
    // carries the new total, not an increment.
    return m_db.run<QList<OutboxUpload>>(QStringLiteral("outbox_items.selectUploads"), [](QSqlDatabase &db) {
        // As a blob the payload comes as SQLite holds it (UTF-8), not turned into UTF-16.
        QSqlQuery q = prepareSql(db, QStringLiteral("SELECT \"client_uuid\", \"entity\", "
                                                    "CAST(\"payload_json\" AS BLOB), \"attempts\" "
                                                    "FROM \"outbox_items\"") +
                                         pendingWhere() + QStringLiteral(" ORDER BY \"created_at\" ASC"));
        execBound(q, {});
        QList<OutboxUpload> out;
        while (nextRow(q))
            out.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toByteArray(),
                           q.value(3).toLongLong()});
        return out;
    });
}

QCoro::Task<qint64> OutboxStore::countPending()
{
    return m_db.run<qint64>(QStringLiteral("outbox_items.countPending"), [](QSqlDatabase &db) {
        return scalarOf(db, QStringLiteral("SELECT COUNT(*) FROM \"outbox_items\"") + pendingWhere())
            .toLongLong();
    });
}

QCoro::Task<int> OutboxStore::markSynced(QString clientUuid)
{
    // Captured by value, since the job must not depend on this call's parameters still existing.
    return m_db.run<int>(QStringLiteral("outbox_items.markSynced"), [clientUuid](QSqlDatabase &db) {
        return changedRows(db, markSyncedSql(), {clientUuid});
    });
}

QCoro::Task<int> OutboxStore::setAttempts(QString clientUuid, qint64 attempts,
                                          std::optional<QString> lastError)
{
    return m_db.run<int>(QStringLiteral("outbox_items.setAttempts"), [=](QSqlDatabase &db) {
        return changedRows(db, setAttemptsSql(), attemptsValues(clientUuid, attempts, lastError));
    });
}

QCoro::Task<> OutboxStore::withdraw(QString clientUuid)
{
    QPointer<OutboxStore> self(this);
    std::function<void(QSqlDatabase &)> write = [clientUuid](QSqlDatabase &db) {
        // The synced condition keeps a document that was accepted in the meantime. settled()
        // follows even when no row matched, but not when the delete throws.
        changedRows(db, QStringLiteral("DELETE FROM \"outbox_items\" WHERE \"client_uuid\" = ? AND \"synced\" = 0"),
                    {clientUuid});
    };
    QCoro::Task<> written = m_db.run<void>(QStringLiteral("outbox_items.withdraw"), std::move(write));
    co_await std::move(written);
    if (self)
        Q_EMIT self->settled();
}

QCoro::Task<int> OutboxStore::deleteSyncedBefore(QDateTime cutoff)
{
    return m_db.run<int>(QStringLiteral("outbox_items.deleteSyncedBefore"), [cutoff](QSqlDatabase &db) {
        // The comparison is strict: with a cutoff of 1000 seconds, a synced row of 999 goes and
        // one of 1000 stays. Unsynced rows stay whatever their age.
        return changedRows(
            db, QStringLiteral("DELETE FROM \"outbox_items\" WHERE \"synced\" = 1 AND \"created_at\" < ?"),
            {toEpochSeconds(cutoff)});
    });
}

QCoro::Task<OutboxCounts> OutboxStore::counts()
{
    return m_db.run<OutboxCounts>(QStringLiteral("outbox_items.counts"), [](QSqlDatabase &db) {
        // A comparison yields 0 or 1 in SQLite, so SUM counts the rows where it holds: attempts of
        // 0, 4 and 5 give 2 pending and 1 parked. SUM over no rows is NULL, which COALESCE turns
        // into 0.
        QSqlQuery q = prepareSql(db, QStringLiteral("SELECT COALESCE(SUM(\"attempts\" < %1), 0), "
                                                    "COALESCE(SUM(\"attempts\" >= %1), 0) "
                                                    "FROM \"outbox_items\" WHERE \"synced\" = 0")
                                         .arg(maxAttempts));
        execBound(q, {});
        if (!nextRow(q))
            throw DatabaseError(QStringLiteral("Local database error: no outbox counts"));
        return OutboxCounts{q.value(0).toLongLong(), q.value(1).toLongLong()};
    });
}

QCoro::Task<QList<OutboxItem>> OutboxStore::parked()
{
    return m_db.run<QList<OutboxItem>>(QStringLiteral("outbox_items.selectParked"), [](QSqlDatabase &db) {
        const QString where =
            QStringLiteral(" WHERE \"synced\" = 0 AND \"attempts\" >= %1 ORDER BY \"created_at\" ASC")
                .arg(maxAttempts);
        return selectRows<OutboxItems>(db, selectAllSql<OutboxItems>(where));
    });
}

QCoro::Task<> OutboxStore::applyVerdicts(QList<OutboxVerdict> verdicts)
{
    QPointer<OutboxStore> self(this);
    std::function<void(QSqlDatabase &)> write = [verdicts = std::move(verdicts)](QSqlDatabase &db) {
        inTransaction(db, [&] {
            // Both statements are prepared once and run again for each verdict. A refusal that
            // follows an acceptance of the same UUID changes attempts and last_error but leaves
            // synced at 1.
            QSqlQuery accept = prepareSql(db, markSyncedSql());
            QSqlQuery refuse = prepareSql(db, setAttemptsSql());
            for (const OutboxVerdict &v : verdicts) {
                if (v.accepted)
                    execBound(accept, {v.clientUuid});
                else
                    execBound(refuse, attemptsValues(v.clientUuid, v.attempts, v.lastError));
            }
        });
    };
    QCoro::Task<> written = m_db.run<void>(QStringLiteral("outbox_items.applyVerdicts"), std::move(write));
    co_await std::move(written);
    // One signal for the whole batch, after the transaction, so listeners that query again see all
    // its verdicts.
    if (self)
        Q_EMIT self->settled();
}

} // namespace tandivo::db
