/*
 * Describes the three reference-data tables through one shared shape: a text id as primary key and
 * a text json column. The info() functions differ just in the names they pass, and each keeps its
 * description in a function-local static, built on first use and then handed out by reference for
 * the rest of the run.
 */
#include "data/local/cached_tables.h"

namespace tandivo::db {

namespace {

TableInfo idJsonTable(const char *name, const char *declaration, const char *rowName)
{
    return TableInfo{QString::fromLatin1(name),
                     QString::fromLatin1(declaration),
                     QString::fromLatin1(rowName),
                     {ColumnInfo{QStringLiteral("id"), QStringLiteral("id"), SqlType::Text},
                      ColumnInfo{QStringLiteral("json"), QStringLiteral("json"), SqlType::Text}},
                     QStringLiteral("id")};
}

} // namespace

const TableInfo &CachedProducts::info()
{
    static const TableInfo t = idJsonTable("cached_products", "CachedProducts", "CachedProduct");
    return t;
}

const TableInfo &CachedCustomers::info()
{
    static const TableInfo t = idJsonTable("cached_customers", "CachedCustomers", "CachedCustomer");
    return t;
}

const TableInfo &CachedStock::info()
{
    static const TableInfo t = idJsonTable("cached_stock", "CachedStock", "CachedStockData");
    return t;
}

} // namespace tandivo::db
