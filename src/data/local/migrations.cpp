/*
 * Brings a database file up to the latest schema by running the steps above its stored version.
 * baseMigrations() fills the registry and migrate() walks it, so a step's place in the list is its
 * version. Steps use the current table descriptions rather than old copies, which is why they must
 * cope with tables and columns that are already there.
 */
#include "data/local/migrations.h"

#include "data/local/billed_orders.h"
#include "data/local/cached_responses.h"
#include "data/local/cached_tables.h"
#include "data/local/held_orders.h"
#include "data/local/kept_actions.h"
#include "data/local/outbox_items.h"
#include "data/local/refund_attempts.h"
#include "data/local/schema.h"
#include "data/local/sql_exec.h"

#include <QSet>

#include <stdexcept>

namespace tandivo::db {

namespace {

const ColumnInfo &columnOf(const TableInfo &table, const QString &name)
{
    for (const ColumnInfo &c : table.columns)
        if (c.name == name)
            return c;
    throw std::logic_error("no such column");
}

QSet<QString> columnsIn(QSqlDatabase &db, const TableInfo &table)
{
    QSqlQuery q =
        prepareSql(db, QStringLiteral("PRAGMA table_info(") + quotedName(table.name) + QLatin1Char(')'));
    execBound(q, {});
    QSet<QString> names;
    while (nextRow(q))
        names.insert(q.value(1).toString());
    return names;
}

} // namespace

MigrationRegistry &MigrationRegistry::add(int version, QString what, Step step)
{
    // Keeps version n at index n - 1, which migrate() relies on: after seven steps only 8 is
    // accepted.
    if (version != latestVersion() + 1)
        throw std::logic_error("schema steps must be added in version order");
    m_steps.append({std::move(what), std::move(step)});
    return *this;
}

QStringList MigrationRegistry::descriptions() const
{
    QStringList out;
    for (const Entry &e : m_steps)
        out << e.what;
    return out;
}

void MigrationRegistry::migrate(QSqlDatabase &db) const
{
    const int stored = storedSchemaVersion(db);
    if (stored == latestVersion())
        return;
    // The version number is written in the same transaction as the steps, so a file never claims a
    // version whose tables were rolled back.
    inTransaction(db, [&] {
        // A file at 5 with latest 7 runs m_steps[5] and m_steps[6]. A file at 9 skips the loop and
        // is marked 7, so a program that knows 8 and 9 will run those steps on it again.
        for (int version = stored + 1; version <= latestVersion(); ++version)
            m_steps[version - 1].step(db);
        execSql(db, QStringLiteral("PRAGMA user_version = %1;").arg(latestVersion()));
    });
}

void createTables(QSqlDatabase &db, const QList<const TableInfo *> &tables)
{
    for (const TableInfo *t : tables)
        execSql(db, t->createStatement());
}

void addMissingColumns(QSqlDatabase &db, const TableInfo &table, const QStringList &columns)
{
    // ALTER TABLE has no "if not exists" for columns and fails on a duplicate, so the present ones
    // are read first.
    const QSet<QString> present = columnsIn(db, table);
    for (const QString &c : columns) {
        if (!present.contains(c))
            execSql(db, QStringLiteral("ALTER TABLE ") + quotedName(table.name) +
                            QStringLiteral(" ADD COLUMN ") + columnOf(table, c).definition() +
                            QLatin1Char(';'));
    }
}

MigrationRegistry baseMigrations()
{
    MigrationRegistry steps;
    steps.add(1, QStringLiteral("reference tables and the outbox"), [](QSqlDatabase &db) {
        createTables(db, {&CachedProducts::info(), &CachedCustomers::info(), &CachedStock::info(),
                          &OutboxItems::info()});
    });
    steps.add(2, QStringLiteral("held orders"),
              [](QSqlDatabase &db) { createTables(db, {&HeldOrders::info()}); });
    steps.add(3, QStringLiteral("outbox attempts and last error"), [](QSqlDatabase &db) {
        // On a new file step 1 has already made the outbox with both columns, so nothing is added;
        // a file from version 2 that lacks them gains them here.
        addMissingColumns(db, OutboxItems::info(),
                          {QStringLiteral("attempts"), QStringLiteral("last_error")});
    });
    steps.add(4, QStringLiteral("response cache"),
              [](QSqlDatabase &db) { createTables(db, {&CachedResponses::info()}); });
    steps.add(5, QStringLiteral("billed table orders"),
              [](QSqlDatabase &db) { createTables(db, {&BilledOrders::info()}); });
    steps.add(6, QStringLiteral("refund attempts"),
              [](QSqlDatabase &db) { createTables(db, {&RefundAttempts::info()}); });
    steps.add(7, QStringLiteral("kept actions"), [](QSqlDatabase &db) {
        // The table must exist before the fold inserts into it; the fold's source table comes from
        // step 6.
        createTables(db, {&KeptActions::info()});
        // An older version may have kept more since this step last ran.
        foldRefundAttempts(db);
    });
    return steps;
}

void foldRefundAttempts(QSqlDatabase &db)
{
    // The invoice becomes the subject, so forSubject() finds a refund by its invoice. A client
    // UUID already in kept_actions keeps its existing row, and user_id is left to the column's
    // default.
    execSql(db,
            QStringLiteral("INSERT OR IGNORE INTO \"kept_actions\" (\"client_uuid\", \"kind\", \"method\", "
                           "\"path\", \"body\", \"subject\", \"created_at\") "
                           "SELECT \"client_uuid\", 'refund', 'POST', '/sales-orders', \"body\", "
                           "\"invoice_id\", \"created_at\" FROM \"refund_attempts\";"));
    // Must follow the copy. Emptying the table means a repeated fold meets only refunds added
    // since.
    execSql(db, QStringLiteral("DELETE FROM \"refund_attempts\";"));
}

} // namespace tandivo::db
