#pragma once

// HeldOrderStore: the `held_orders` table, the till's parked orders.
//
//     db::HeldOrderStore held(database);
//     if (!co_await held.insert(db::HeldOrdersCompanion::insert(ref, json, at)))
//         ... the reference is taken by a stored order: choose another

#include "data/local/app_database.h"
#include "data/local/held_orders.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QStringList>

namespace tandivo::db {

class HeldOrderStore
{
public:
    // The database must outlive the store.
    explicit HeldOrderStore(AppDatabase &database) : m_db(database) {}

    // Inserts a new held order; false, and nothing written, when a row with
    // its ref exists already (a stored order is never replaced this way).
    QCoro::Task<bool> insert(HeldOrdersCompanion row);
    // Inserts the held order, or updates the given columns of the row with its ref.
    QCoro::Task<> upsert(HeldOrdersCompanion row);
    // Every held order, earliest `at` first.
    QCoro::Task<QList<HeldOrder>> byTime();
    // The refs of every stored order.
    QCoro::Task<QStringList> refs();
    // Deletes the row with that ref; returns how many (0 or 1).
    QCoro::Task<int> remove(QString ref);
    // Deletes the row with that ref only when it was held in the second of
    // `at`, so that it never takes another order's row; returns how many.
    QCoro::Task<int> remove(QString ref, QDateTime at);

private:
    AppDatabase &m_db;
};

} // namespace tandivo::db
