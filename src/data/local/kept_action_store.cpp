/*
 * Keeps the life of a kept action in SQL: written or updated by put(), listed or counted while it
 * waits, marked by setDamaged(), deleted by remove(). A row counts as waiting as long as `damaged`
 * is NULL, and forSubject() and counts() both rest on that test. Rows are found for change by
 * client UUID.
 */
#include "data/local/kept_action_store.h"

#include "data/local/table_rows.h"

namespace tandivo::db {

namespace {

QString oldestFirst()
{
    // created_at holds whole seconds, so rowid settles ties. The leading space lets the text
    // follow a table name or a WHERE clause directly.
    return QStringLiteral(" ORDER BY \"created_at\", \"rowid\"");
}

} // namespace

QCoro::Task<> KeptActionStore::put(KeptActionsCompanion row)
{
    return m_db.run<void>(QStringLiteral("kept_actions.upsert"), [row = std::move(row)](QSqlDatabase &db) {
        writeRow(db, KeptActions::info(), KeptActions::cells(row), true);
    });
}

QCoro::Task<int> KeptActionStore::remove(QString clientUuid)
{
    return m_db.run<int>(QStringLiteral("kept_actions.delete"), [clientUuid](QSqlDatabase &db) {
        return changedRows(db, QStringLiteral("DELETE FROM \"kept_actions\" WHERE \"client_uuid\" = ?"),
                           {clientUuid});
    });
}

QCoro::Task<QList<KeptAction>> KeptActionStore::all()
{
    return m_db.run<QList<KeptAction>>(QStringLiteral("kept_actions.selectAll"), [](QSqlDatabase &db) {
        return selectRows<KeptActions>(db, selectAllSql<KeptActions>(oldestFirst()));
    });
}

QCoro::Task<QList<KeptAction>> KeptActionStore::forSubject(QString subject)
{
    return m_db.run<QList<KeptAction>>(
        QStringLiteral("kept_actions.selectBySubject"), [subject](QSqlDatabase &db) {
            // Rows set aside are filtered out here, while all() still returns them.
            return selectRows<KeptActions>(
                db,
                selectAllSql<KeptActions>(QStringLiteral(" WHERE \"subject\" = ? AND \"damaged\" IS NULL") +
                                          oldestFirst()),
                {subject});
        });
}

QCoro::Task<> KeptActionStore::setDamaged(QString clientUuid, QString why)
{
    return m_db.run<void>(QStringLiteral("kept_actions.setDamaged"), [clientUuid, why](QSqlDatabase &db) {
        // The number of changed rows is dropped, so a UUID without a row changes nothing and
        // raises no error.
        changedRows(db,
                    QStringLiteral("UPDATE \"kept_actions\" SET \"damaged\" = ? WHERE \"client_uuid\" = ?"),
                    {why, clientUuid});
    });
}

QCoro::Task<KeptCounts> KeptActionStore::counts(QString userId)
{
    return m_db.run<KeptCounts>(QStringLiteral("kept_actions.counts"), [userId](QSqlDatabase &db) {
        // In SQLite a comparison is 1 or 0, so SUM counts the rows where it holds. With waiting
        // rows of users a and b and a damaged one of a, counts("a") gives waiting 2, mine 1,
        // damaged 1. SUM over an empty table is NULL, which COALESCE turns into 0.
        QSqlQuery q =
            prepareSql(db, QStringLiteral("SELECT COALESCE(SUM(\"damaged\" IS NULL), 0), "
                                          "COALESCE(SUM(\"damaged\" IS NULL AND \"user_id\" IN (?, '')), 0), "
                                          "COALESCE(SUM(\"damaged\" IS NOT NULL), 0) "
                                          "FROM \"kept_actions\""));
        execBound(q, {userId});
        // An aggregate without GROUP BY gives one row even for an empty table, so a missing row is
        // an error, not a count of zero.
        if (!nextRow(q))
            throw DatabaseError(QStringLiteral("Local database error: no kept action counts"));
        return KeptCounts{q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong()};
    });
}

} // namespace tandivo::db
