/*
 * Keeps confirmed refunds in a local table until their outcome is known. Each method gives the
 * database's run a label and a lambda that does the SQL. Rows are keyed by client UUID, so a retry
 * updates its own row.
 */
#include "data/local/refund_attempt_store.h"

#include "data/local/table_rows.h"

namespace tandivo::db {

QCoro::Task<> RefundAttemptStore::put(RefundAttemptsCompanion row)
{
    // Captured by value: put returns the task without awaiting it, and its parameter is gone by
    // then.
    return m_db.run<void>(QStringLiteral("refund_attempts.upsert"), [row](QSqlDatabase &db) {
        writeRow(db, RefundAttempts::info(), RefundAttempts::cells(row), true);
    });
}

QCoro::Task<std::optional<RefundAttemptRow>> RefundAttemptStore::forInvoice(QString invoiceId)
{
    return m_db.run<std::optional<RefundAttemptRow>>(
        QStringLiteral("refund_attempts.selectByInvoice"), [invoiceId](QSqlDatabase &db) {
            // Attempts can share a created_at, which holds whole seconds, so client_uuid breaks
            // the tie and the pick stays stable.
            const QList<RefundAttemptRow> rows = selectRows<RefundAttempts>(
                db,
                selectAllSql<RefundAttempts>(
                    QStringLiteral(" WHERE \"invoice_id\" = ? ORDER BY \"created_at\", \"client_uuid\" LIMIT 1")),
                {invoiceId});
            return rows.isEmpty() ? std::nullopt : std::optional(rows.front());
        });
}

QCoro::Task<int> RefundAttemptStore::remove(QString clientUuid)
{
    return m_db.run<int>(QStringLiteral("refund_attempts.delete"), [clientUuid](QSqlDatabase &db) {
        return changedRows(db, QStringLiteral("DELETE FROM \"refund_attempts\" WHERE \"client_uuid\" = ?"),
                           {clientUuid});
    });
}

} // namespace tandivo::db
