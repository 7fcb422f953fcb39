#pragma once

// ReferenceStore: the three cached tables of reference data (products,
// customers, stock items) that the pull fills and the till reads.
//
//     db::ReferenceStore reference(database);
//     const QList<db::CachedProduct> rows = co_await reference.products();

#include "data/local/app_database.h"
#include "data/local/cached_tables.h"

#include <QCoro/QCoroTask>

#include <QList>

namespace tandivo::db {

// The new contents of the three reference tables, written by the pull.
struct ReferenceData
{
    QList<CachedProductsCompanion> products;
    QList<CachedCustomersCompanion> customers;
    QList<CachedStockCompanion> stock;
};

class ReferenceStore
{
public:
    // The database must outlive the store.
    explicit ReferenceStore(AppDatabase &database) : m_db(database) {}

    // Every cached product, in the table's own order (none asked for).
    QCoro::Task<QList<CachedProduct>> products();
    // Inserts the product, or updates the given columns of the row with its id.
    QCoro::Task<> upsertProduct(CachedProductsCompanion row);
    // Every cached customer, in the table's own order.
    QCoro::Task<QList<CachedCustomer>> customers();
    // In one transaction, for products, customers and stock in this order:
    // delete all rows, then insert the new ones (plain inserts). Every row is
    // checked before the transaction starts; a duplicate id fails the whole
    // transaction and the tables keep their earlier rows.
    QCoro::Task<> replaceAll(ReferenceData data);

private:
    AppDatabase &m_db;
};

} // namespace tandivo::db
