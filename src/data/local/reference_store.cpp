#include "data/local/reference_store.h"

#include "data/local/table_rows.h"

namespace tandivo::db {

namespace {

// Deletes every row, then inserts the given ones; one prepared insert serves
// every run of rows that write the same columns.
void replaceRows(QSqlDatabase &db, const TableInfo &table, const QList<QList<Cell>> &rows)
{
    execSql(db, QStringLiteral("DELETE FROM ") + quotedName(table.name) + QLatin1Char(';'));
    QStringList preparedFor;
    QSqlQuery insert(db);
    for (const QList<Cell> &cells : rows) {
        const PresentCells present = presentCells(table, cells);
        if (present.columns != preparedFor) {
            insert = prepareSql(db, insertSql(table, present.columns, false));
            preparedFor = present.columns;
        }
        execBound(insert, present.values);
    }
}

} // namespace

QCoro::Task<QList<CachedProduct>> ReferenceStore::products()
{
    return m_db.run<QList<CachedProduct>>(QStringLiteral("cached_products.selectAll"), [](QSqlDatabase &db) {
        return selectRows<CachedProducts>(db, selectAllSql<CachedProducts>());
    });
}

QCoro::Task<> ReferenceStore::upsertProduct(CachedProductsCompanion row)
{
    return m_db.run<void>(QStringLiteral("cached_products.upsert"), [row](QSqlDatabase &db) {
        writeRow(db, CachedProducts::info(), CachedProducts::cells(row), true);
    });
}

QCoro::Task<QList<CachedCustomer>> ReferenceStore::customers()
{
    return m_db.run<QList<CachedCustomer>>(
        QStringLiteral("cached_customers.selectAll"),
        [](QSqlDatabase &db) { return selectRows<CachedCustomers>(db, selectAllSql<CachedCustomers>()); });
}

QCoro::Task<> ReferenceStore::replaceAll(ReferenceData data)
{
    return m_db.run<void>(QStringLiteral("reference.replace"), [data = std::move(data)](QSqlDatabase &db) {
        const auto products = checkedRows<CachedProducts>(data.products);
        const auto customers = checkedRows<CachedCustomers>(data.customers);
        const auto stock = checkedRows<CachedStock>(data.stock);
        inTransaction(db, [&] {
            replaceRows(db, CachedProducts::info(), products);
            replaceRows(db, CachedCustomers::info(), customers);
            replaceRows(db, CachedStock::info(), stock);
        });
    });
}

} // namespace tandivo::db
