#pragma once

// ReferenceStore: the three cached tables of reference data (products,
// customers, stock items) that the pull fills and the till reads.
//
//     db::ReferenceStore reference(database);
//     const QList<db::CachedProduct> rows = co_await reference.products();

#include "data/local/app_database.h"
#include "data/local/cached_tables.h"

#include <QCoro/QCoroTask>

#include <QByteArrayView>
#include <QList>
#include <QSqlQuery>
#include <QStringList>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace tandivo::db {

// The new contents of the three reference tables, written by the pull.
struct ReferenceData
{
    QList<CachedProductsCompanion> products;
    QList<CachedCustomersCompanion> customers;
    QList<CachedStockCompanion> stock;
};

enum class ReferenceTable { Products, Customers, Stock };

// What a committed staging changed in one table.
struct TableChanges
{
    // Rows were added, taken out or moved: the table was written anew.
    bool replaced = false;
    // Otherwise the rows whose text changed, each left in its place: (id, JSON text).
    QList<std::pair<QString, QString>> rows;

    bool unchanged() const { return !replaced && rows.isEmpty(); }
    // `later` on top of this: a later change of a row wins.
    void add(const TableChanges &later);
};

struct StagedChanges
{
    TableChanges products;
    TableChanges customers;
    TableChanges stock;

    TableChanges &of(ReferenceTable table);
    bool unchanged() const { return products.unchanged() && customers.unchanged() && stock.unchanged(); }
    void add(const StagedChanges &later);
};

// Rows handed to a staged replacement, on the database's worker.
class StagedRows
{
public:
    // Throws DatabaseError when the row cannot be written.
    void add(ReferenceTable table, std::string_view id, std::string_view json);

private:
    friend class ReferenceStore;
    std::vector<QSqlQuery> m_inserts; // by ReferenceTable
};

class ReferenceStore
{
public:
    // The database must outlive the store.
    explicit ReferenceStore(AppDatabase &database) : m_db(database) {}

    // Every cached product, in the table's own order (none asked for).
    QCoro::Task<QList<CachedProduct>> products();
    // The same rows, each handed to `each` on the database's worker as it is
    // read, its JSON as the stored UTF-8 bytes (valid during the call only):
    // a reader that keeps what it makes of a row never holds every row's
    // text. `expect` is told the number of rows first.
    QCoro::Task<> eachProduct(std::function<void(qsizetype rows)> expect,
                              std::function<void(const QString &id, QByteArrayView json)> each);
    // The same for any of the three tables.
    QCoro::Task<> eachRow(ReferenceTable table, std::function<void(qsizetype rows)> expect,
                          std::function<void(const QString &id, QByteArrayView json)> each);
    // The (id, JSON text) of the rows of these ids the table holds now, in
    // the table's order; an id it does not hold is left out.
    QCoro::Task<QList<std::pair<QString, QString>>> rowsWithIds(ReferenceTable table, QStringList ids);
    // Inserts the product, or updates the given columns of the row with its id.
    QCoro::Task<> upsertProduct(CachedProductsCompanion row);
    // In one transaction: deletes the rows of the ids in `deletes`, then
    // inserts or updates each (id, JSON text) of `upserts`.
    QCoro::Task<> writeRows(ReferenceTable table, QList<std::pair<QString, QString>> upserts,
                            QStringList deletes);
    // Every cached customer, in the table's own order.
    QCoro::Task<QList<CachedCustomer>> customers();
    // In one transaction, for products, customers and stock in this order:
    // delete all rows, then insert the new ones (plain inserts). Every row is
    // checked before the transaction starts; a duplicate id fails the whole
    // transaction and the tables keep their earlier rows.
    QCoro::Task<> replaceAll(ReferenceData data);

    // A replacement written as it arrives: staged rows wait in private
    // tables of the connection (so other work on the database goes on
    // between batches) until commitStaging moves them into the three tables
    // in one transaction, as replaceAll does; a repeated id fails it there.
    // Every started staging ends with commitStaging or dropStaging.
    QCoro::Task<int> startStaging();
    // Runs `feed` on the worker; the rows it adds are staged.
    QCoro::Task<> stage(int staging, std::function<void(StagedRows &)> feed);
    // A table whose staged rows are its own ids in its own order is left as
    // it is, but for the texts that changed (at most a few hundred rows,
    // named in the answer): what the table ends with is the same, and its
    // readers need not read it all again.
    QCoro::Task<StagedChanges> commitStaging(int staging);
    // Forgets the staged rows; the tables keep theirs.
    QCoro::Task<> dropStaging(int staging);

private:
    AppDatabase &m_db;
};

} // namespace tandivo::db
