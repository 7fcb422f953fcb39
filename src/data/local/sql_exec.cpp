/*
 * Runs SQL through Qt and turns its error returns into exceptions. Most helpers build on
 * prepareSql, execBound and nextRow, and their failures pass through throwSqlError, which
 * separates refused writes from other errors. writeRow joins the pieces: it checks the cells,
 * drops the absent ones, builds the statement and binds the values in the same order.
 */
#include "data/local/sql_exec.h"

#include "data/local/db_error.h"

#include <QSqlError>

namespace tandivo::db {

namespace {

// SQLite's primary result codes of a write that did not reach the file, and
// the extended codes of an I/O error that a read met.
constexpr int sqlitePermission = 3;
constexpr int sqliteReadOnly = 8;
constexpr int sqliteIoError = 10;
constexpr int sqliteFull = 13;
constexpr int sqliteCannotOpen = 14;
// SQLite puts the detail of an extended code above the low byte: 10 | 256 is 266 here, and the
// next one is 10 | 512, or 522.
constexpr int sqliteIoErrorRead = sqliteIoError | (1 << 8);
constexpr int sqliteIoErrorShortRead = sqliteIoError | (2 << 8);

[[noreturn]] void fail(const QSqlError &e)
{
    throwSqlError(e);
}

} // namespace

std::optional<WriteRefusal> writeRefusalOf(const QSqlError &e)
{
    bool ok = false;
    // The driver gives the code as text; text that is not a number counts as no refusal.
    const int code = e.nativeErrorCode().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // The low byte is the primary code, so an extended code such as 778 (10 | 3 << 8) is handled
    // as 10.
    switch (code & 0xff) {
    case sqliteFull:
        return WriteRefusal::diskFull;
    case sqliteIoError:
        // These two come from reading, so they end up as a DatabaseError and not as a refused
        // write.
        if (code == sqliteIoErrorRead || code == sqliteIoErrorShortRead)
            return std::nullopt;
        return WriteRefusal::notWritable;
    case sqlitePermission:
    case sqliteReadOnly:
    case sqliteCannotOpen:
        return WriteRefusal::notWritable;
    default:
        return std::nullopt;
    }
}

void throwSqlError(const QSqlError &e, const QString &context)
{
    if (const std::optional<WriteRefusal> refusal = writeRefusalOf(e))
        throw WriteFailure(*refusal, context + e.text());
    throw DatabaseError(context + e.text());
}

void execSql(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        fail(q.lastError());
}

QSqlQuery prepareSql(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    // Has to be set before prepare. Rows can then only be walked forwards, which spares Qt from
    // caching them.
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        fail(q.lastError());
    return q;
}

void execBound(QSqlQuery &q, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
    if (!q.exec())
        fail(q.lastError());
}

bool nextRow(QSqlQuery &q)
{
    if (q.next())
        return true;
    // next() returns false both at the end and on an error; only lastError tells them apart.
    if (q.lastError().isValid())
        fail(q.lastError());
    return false;
}

int changedRows(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = prepareSql(db, sql);
    execBound(q, values);
    return q.numRowsAffected();
}

QVariant scalarOf(QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q = prepareSql(db, sql);
    execBound(q, values);
    if (!nextRow(q))
        throw DatabaseError(QStringLiteral("Local database error: no row from ") + sql);
    return q.value(0);
}

QString insertSql(const TableInfo &table, const QStringList &columns, bool upsert)
{
    QStringList names, marks, sets;
    for (const QString &c : columns) {
        names << quotedName(c);
        marks << QStringLiteral("?");
        // The key is what conflicted, so it is not set again. Columns that were not passed in keep
        // their stored values.
        if (c != table.primaryKey)
            sets << quotedName(c) + QStringLiteral(" = excluded.") + quotedName(c);
    }
    QString sql = QStringLiteral("INSERT INTO ") + quotedName(table.name) + QStringLiteral(" (") +
                  names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (upsert) {
        // For client_uuid and body this adds: ON CONFLICT ("client_uuid") DO UPDATE SET "body" =
        // excluded."body". With the key alone there is nothing to set, hence DO NOTHING.
        sql += QStringLiteral(" ON CONFLICT (") + quotedName(table.primaryKey) + QLatin1Char(')');
        sql += sets.isEmpty() ? QStringLiteral(" DO NOTHING")
                              : QStringLiteral(" DO UPDATE SET ") + sets.join(QStringLiteral(", "));
    }
    return sql;
}

void inTransaction(QSqlDatabase &db, const std::function<void()> &body)
{
    if (!db.transaction())
        fail(db.lastError());
    try {
        body();
    } catch (...) {
        // The result is ignored so that the caller gets the exception from body.
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // Copied first, because the rollback can replace the connection's last error. The rollback
        // ends a transaction that a failed commit may leave open.
        const QSqlError e = db.lastError();
        db.rollback();
        fail(e);
    }
}

void writeRow(QSqlDatabase &db, const TableInfo &table, const QList<Cell> &cells, bool upsert)
{
    // Checked as an insert even for an upsert: the required columns must be present although the
    // key may exist already.
    table.validateIntegrity(cells, true);
    const PresentCells present = presentCells(table, cells);
    QSqlQuery q = prepareSql(db, insertSql(table, present.columns, upsert));
    execBound(q, present.values);
}

} // namespace tandivo::db
