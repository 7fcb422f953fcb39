/*
 * Builds the statements for the cached_responses table and posts them as named jobs, each handing
 * its result back through an awaitable task. Eviction takes two calls: oldestKeys() picks
 * candidates by fetch time and remove() deletes them. These are separate jobs, so an entry
 * refreshed between the two is still deleted by its key.
 */
#include "data/local/cached_response_store.h"

#include "data/local/table_rows.h"

namespace tandivo::db {

QCoro::Task<> CachedResponseStore::upsert(CachedResponsesCompanion row)
{
    return m_db.run<void>(QStringLiteral("cached_responses.upsert"), [row](QSqlDatabase &db) {
        writeRow(db, CachedResponses::info(), CachedResponses::cells(row), true);
    });
}

QCoro::Task<std::optional<CachedResponse>> CachedResponseStore::byKey(QString key)
{
    return m_db.run<std::optional<CachedResponse>>(
        QStringLiteral("cached_responses.selectByKey"),
        [key](QSqlDatabase &db) -> std::optional<CachedResponse> {
            // The key is the table's primary key, so the list holds one row or none; the row is
            // copied out before the list goes away.
            const auto rows = selectRows<CachedResponses>(
                db, selectAllSql<CachedResponses>(QStringLiteral(" WHERE \"key\" = ?")), {key});
            if (rows.isEmpty())
                return std::nullopt;
            return rows.front();
        });
}

QCoro::Task<qint64> CachedResponseStore::count()
{
    return m_db.run<qint64>(QStringLiteral("cached_responses.count"), [](QSqlDatabase &db) {
        return scalarOf(db, QStringLiteral("SELECT COUNT(*) FROM \"cached_responses\"")).toLongLong();
    });
}

QCoro::Task<QStringList> CachedResponseStore::oldestKeys(int limit)
{
    return m_db.run<QStringList>(QStringLiteral("cached_responses.selectOldest"), [limit](QSqlDatabase &db) {
        QSqlQuery q = prepareSql(
            db,
            QStringLiteral("SELECT \"key\" FROM \"cached_responses\" ORDER BY \"fetched_at\" ASC LIMIT ?"));
        // SQLite reads a negative LIMIT as no limit, so a negative argument returns the whole
        // table's keys; 0 returns none.
        execBound(q, {qint64(limit)});
        QStringList keys;
        while (nextRow(q))
            keys << q.value(0).toString();
        return keys;
    });
}

QCoro::Task<int> CachedResponseStore::remove(QStringList keys)
{
    return m_db.run<int>(QStringLiteral("cached_responses.deleteKeys"), [keys](QSqlDatabase &db) {
        // SQLite caps the number of parameters of one statement; long lists
        // are split, inside one transaction.
        constexpr qsizetype chunk = 500;
        int deleted = 0;
        inTransaction(db, [&] {
            // With 1200 keys the passes start at 0, 500 and 1000 and delete up to 500, 500 and 200
            // rows. An empty list runs no DELETE and gives 0.
            for (qsizetype from = 0; from < keys.size(); from += chunk) {
                QStringList marks;
                QVariantList values;
                // Marks and values grow together, so the placeholders match the bound values in
                // number and order. A key listed twice is counted once, since its row can be
                // deleted only once.
                for (const QString &k : keys.mid(from, chunk)) {
                    marks << QStringLiteral("?");
                    values << k;
                }
                deleted += changedRows(db,
                                       QStringLiteral("DELETE FROM \"cached_responses\" WHERE \"key\" IN (") +
                                           marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                       values);
            }
        });
        return deleted;
    });
}

} // namespace tandivo::db
