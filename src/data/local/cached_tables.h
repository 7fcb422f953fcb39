#pragma once

// The three tables of reference data pulled from the service: one row per
// product, customer or stock item, its "id" and its JSON object as text.

#include "data/local/column_value.h"
#include "data/local/table.h"

#include <boost/json/object.hpp>

namespace tandivo::db {

// Row record of an id-and-JSON table.
template <typename Decl> struct IdJsonRecord
{
    QString id;
    QString json;

    bool operator==(const IdJsonRecord &) const = default;
    QString toString() const { return Decl::text(*this); }
    boost::json::object toJson() const { return Decl::json(*this); }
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
    bool operator==(const IdJsonCompanion &o) const { return id == o.id && json == o.json; }
};

// The column list the three tables share.
template <typename Decl> auto idJsonColumns()
{
    using Row = IdJsonRecord<Decl>;
    using Builder = IdJsonCompanion<Decl>;
    return std::tuple{
        column({QStringLiteral("id"), QStringLiteral("id"), SqlType::Text}, &Row::id, &Builder::id),
        column({QStringLiteral("json"), QStringLiteral("json"), SqlType::Text}, &Row::json, &Builder::json)};
}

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
struct CachedProducts : Table<CachedProducts>
{
    using Row = CachedProduct;
    using Builder = CachedProductsCompanion;
    static constexpr TableNames names{"cached_products", "CachedProducts", "CachedProduct", "id"};
    static auto columns() { return idJsonColumns<CachedProducts>(); }
};

// `cached_customers`: customers as the service sent them.
struct CachedCustomers : Table<CachedCustomers>
{
    using Row = CachedCustomer;
    using Builder = CachedCustomersCompanion;
    static constexpr TableNames names{"cached_customers", "CachedCustomers", "CachedCustomer", "id"};
    static auto columns() { return idJsonColumns<CachedCustomers>(); }
};

// `cached_stock`: stock items as the service sent them (written by the pull only).
struct CachedStock : Table<CachedStock>
{
    using Row = CachedStockData;
    using Builder = CachedStockCompanion;
    static constexpr TableNames names{"cached_stock", "CachedStock", "CachedStockData", "id"};
    static auto columns() { return idJsonColumns<CachedStock>(); }
};

} // namespace tandivo::db
