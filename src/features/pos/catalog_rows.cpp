#include "features/pos/catalog_rows.h"

#include "core/json.h"
#include "features/pos/catalog_row_parser.h"

#include <utility>

namespace tandivo::pos {

namespace {

template <typename R, typename Row> RowRecords<R> recordsFromRows(QList<Row> rows)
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

RowRecords<Product> productsFromRows(QList<db::CachedProduct> rows)
{
    return recordsFromRows<Product>(std::move(rows));
}

RowRecords<Customer> customersFromRows(QList<db::CachedCustomer> rows)
{
    return recordsFromRows<Customer>(std::move(rows));
}

} // namespace tandivo::pos
