#include "features/pos/catalog_rows.h"

#include "core/json.h"
#include "features/pos/catalog_row_parser.h"

#include <utility>

namespace tandivo::pos {

namespace {

template <typename R, typename Row> RowRecords<R> recordsFromRows(const QList<Row> &rows)
{
    RowRecords<R> out;
    out.records.reserve(rows.size());
    CatalogRowParser parser;
    for (const Row &row : rows) {
        try {
            out.records.push_back(R::fromJson(parser.object(row.json)));
        } catch (const json::FormatError &) {
            out.skippedIds.push_back(row.id);
        }
    }
    return out;
}

template <typename R, typename Row> RowRecords<R> recordsConsumingRows(QList<Row> rows)
{
    RowRecords<R> out;
    out.records.reserve(rows.size());
    CatalogRowParser parser;
    for (Row &row : rows) {
        try {
            out.records.push_back(R::fromJson(parser.object(row.json)));
        } catch (const json::FormatError &) {
            out.skippedIds.push_back(row.id);
        }
        row.json = QString();
    }
    return out;
}

} // namespace

RowRecords<Product> productsFromRows(const QList<db::CachedProduct> &rows)
{
    return recordsFromRows<Product>(rows);
}

RowRecords<Customer> customersFromRows(const QList<db::CachedCustomer> &rows)
{
    return recordsFromRows<Customer>(rows);
}

RowRecords<Product> productsConsumingRows(QList<db::CachedProduct> rows)
{
    return recordsConsumingRows<Product>(std::move(rows));
}

RowRecords<Customer> customersConsumingRows(QList<db::CachedCustomer> rows)
{
    return recordsConsumingRows<Customer>(std::move(rows));
}

} // namespace tandivo::pos
