/*
 * Lists the descriptors of the local tables and reads the schema version stored in the database
 * file.
 */
#include "data/local/schema.h"

#include "data/local/billed_orders.h"
#include "data/local/cached_responses.h"
#include "data/local/cached_tables.h"
#include "data/local/held_orders.h"
#include "data/local/kept_actions.h"
#include "data/local/outbox_items.h"
#include "data/local/refund_attempts.h"
#include "data/local/sql_exec.h"

namespace tandivo::db {

QList<const TableInfo *> allTables()
{
    return {&CachedProducts::info(), &CachedCustomers::info(), &CachedStock::info(),
            &OutboxItems::info(),    &HeldOrders::info(),      &CachedResponses::info(),
            &BilledOrders::info(),   &RefundAttempts::info(),  &KeptActions::info()};
}

int storedSchemaVersion(QSqlDatabase &db)
{
    // SQLite keeps this number in the file header and answers with one row; it is 0 until
    // something sets it.
    return scalarOf(db, QStringLiteral("PRAGMA user_version;")).toInt();
}

} // namespace tandivo::db
