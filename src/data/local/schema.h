#pragma once

// The tables of this layer and the stored schema version.

#include "data/local/table_info.h"

#include <QList>

class QSqlDatabase;

namespace tandivo::db {

// The nine tables in the order a new file creates them: cached_products,
// cached_customers, cached_stock, outbox_items, held_orders, cached_responses,
// billed_orders, refund_attempts (emptied into kept_actions), kept_actions.
QList<const TableInfo *> allTables();

// The stored `user_version`.
int storedSchemaVersion(QSqlDatabase &db);

} // namespace tandivo::db
