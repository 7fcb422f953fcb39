#pragma once

// BilledOrderStore: the `billed_orders` table, the billed waiting orders not
// yet marked fulfilled.
//
//     db::BilledOrderStore billed(database);
//     co_await billed.add(db::BilledOrdersCompanion::insert(orderId, clock.now()));
//     const QStringList ids = co_await billed.ids();   // after a restart

#include "data/local/app_database.h"
#include "data/local/billed_orders.h"

#include <QCoro/QCoroTask>

#include <QStringList>

namespace tandivo::db {

class BilledOrderStore
{
public:
    // The database must outlive the store.
    explicit BilledOrderStore(AppDatabase &database) : m_db(database) {}

    // Adds the id; an id stored already keeps its row (and the time it was
    // first noted).
    QCoro::Task<> add(BilledOrdersCompanion row);
    // Every stored id, earliest noted first.
    QCoro::Task<QStringList> ids();
    // Deletes the row of that id; returns how many (0 or 1).
    QCoro::Task<int> remove(QString orderId);

private:
    AppDatabase &m_db;
};

} // namespace tandivo::db
