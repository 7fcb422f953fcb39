#pragma once

// The three tables of reference data pulled from the service: one row per
// product, customer or stock item, its "id" and its JSON object as text.

#include "data/local/column_value.h"
#include "data/local/table_ops.h"

#include <boost/json/object.hpp>

namespace tandivo::db {

// Row record of an id-and-JSON table.
template <typename Decl> struct IdJsonRecord
{
    QString id;
    QString json;

    bool operator==(const IdJsonRecord &) const = default;
    QVariantList values() const { return {id, json}; }
    static IdJsonRecord fromValues(const QVariantList &v)
    {
        return {v.value(0).toString(), v.value(1).toString()};
    }
    QString toString() const { return Decl::info().recordText(values()); }
    boost::json::object toJson() const { return Decl::info().recordJson(values()); }
};

// Row builder of an id-and-JSON table.
template <typename Decl> struct IdJsonCompanion : CompanionOps<Decl, IdJsonCompanion<Decl>>
{
    ColumnValue<QString> id;
    ColumnValue<QString> json;

    // The insert form: both columns (neither has a default).
    static IdJsonCompanion insert(QString id, QString json)
    {
        IdJsonCompanion c;
        c.id = std::move(id);
        c.json = std::move(json);
        return c;
    }
    QList<Cell> cells() const { return {id.cell(), json.cell()}; }
    bool operator==(const IdJsonCompanion &o) const { return id == o.id && json == o.json; }
};

struct CachedProducts;
struct CachedCustomers;
struct CachedStock;

using CachedProduct = IdJsonRecord<CachedProducts>;
using CachedProductsCompanion = IdJsonCompanion<CachedProducts>;
using CachedCustomer = IdJsonRecord<CachedCustomers>;
using CachedCustomersCompanion = IdJsonCompanion<CachedCustomers>;
using CachedStockData = IdJsonRecord<CachedStock>;
using CachedStockCompanion = IdJsonCompanion<CachedStock>;

// `cached_products`: products as the service sent them.
struct CachedProducts : TableOps<CachedProducts>
{
    using Row = CachedProduct;
    using Companion = CachedProductsCompanion;
    static const TableInfo &info();
};

// `cached_customers`: customers as the service sent them.
struct CachedCustomers : TableOps<CachedCustomers>
{
    using Row = CachedCustomer;
    using Companion = CachedCustomersCompanion;
    static const TableInfo &info();
};

// `cached_stock`: stock items as the service sent them (written by the pull only).
struct CachedStock : TableOps<CachedStock>
{
    using Row = CachedStockData;
    using Companion = CachedStockCompanion;
    static const TableInfo &info();
};

} // namespace tandivo::db
