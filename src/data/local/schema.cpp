#include "data/local/schema.h"

#include "data/local/cached_responses.h"
#include "data/local/cached_tables.h"
#include "data/local/held_orders.h"
#include "data/local/outbox_items.h"
#include "data/local/sql_exec.h"

namespace tandivo::db {

namespace {

const ColumnInfo &columnOf(const TableInfo &table, const QString &name)
{
    for (const ColumnInfo &c : table.columns)
        if (c.name == name)
            return c;
    throw std::logic_error("no such column");
}

void addColumn(QSqlDatabase &db, const TableInfo &table, const QString &column)
{
    execSql(db, QStringLiteral("ALTER TABLE ") + quotedName(table.name) + QStringLiteral(" ADD COLUMN ") +
                    columnOf(table, column).definition() + QLatin1Char(';'));
}

void upgrade(QSqlDatabase &db, int from)
{
    if (from < 2)
        execSql(db, HeldOrders::createStatement());
    if (from < 3) {
        addColumn(db, OutboxItems::info(), QStringLiteral("attempts"));
        addColumn(db, OutboxItems::info(), QStringLiteral("last_error"));
    }
    if (from < 4)
        execSql(db, CachedResponses::createStatement());
}

} // namespace

QList<const TableInfo *> allTables()
{
    return {&CachedProducts::info(), &CachedCustomers::info(), &CachedStock::info(),
            &OutboxItems::info(),    &HeldOrders::info(),      &CachedResponses::info()};
}

int storedSchemaVersion(QSqlDatabase &db)
{
    return scalarOf(db, QStringLiteral("PRAGMA user_version;")).toInt();
}

void migrateSchema(QSqlDatabase &db)
{
    const int stored = storedSchemaVersion(db);
    if (stored == schemaVersion)
        return;
    inTransaction(db, [&] {
        if (stored == 0) {
            for (const TableInfo *t : allTables())
                execSql(db, t->createStatement());
        } else {
            upgrade(db, stored);
        }
        execSql(db, QStringLiteral("PRAGMA user_version = %1;").arg(schemaVersion));
    });
}

} // namespace tandivo::db
