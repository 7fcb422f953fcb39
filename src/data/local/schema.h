#pragma once

// The schema of the local database: six tables, version 4 in SQLite's
// `user_version`. Creation and upgrade run once, when the file is opened.

#include "data/local/table_info.h"

#include <QList>

class QSqlDatabase;

namespace tandivo::db {

inline constexpr int schemaVersion = 4;

// The six tables in the order they are created: cached_products,
// cached_customers, cached_stock, outbox_items, held_orders, cached_responses.
QList<const TableInfo *> allTables();

// Brings an open file to version 4: a new file (version 0) gets every table;
// versions 1 to 3 run the upgrade steps in order; any other version is left
// as it is. Then writes 4. Runs as one transaction, so a failed upgrade
// leaves the file as it was.
void migrateSchema(QSqlDatabase &db);

// The stored `user_version`.
int storedSchemaVersion(QSqlDatabase &db);

} // namespace tandivo::db
