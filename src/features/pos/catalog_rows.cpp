/*
 * Rebuilds records from cached JSON texts, with one parser serving a whole run of rows. Customers
 * are read from a complete list, while products are added one by one and gathered until taken. A
 * format error costs only its own row, whose id is noted; another exception reaches the caller.
 */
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

RowRecords<Customer> customersFromRows(QList<db::CachedCustomer> rows)
{
    return recordsFromRows<Customer>(std::move(rows));
}

ProductRows::ProductRows() : m_parser(std::make_unique<CatalogRowParser>()) {}

ProductRows::~ProductRows() = default;

void ProductRows::add(const QString &id, QByteArrayView json)
{
    try {
        // A throw comes before the push, so a bad row leaves no half-read record.
        m_out.records.push_back(Product::fromJson(m_parser->object(json)));
    } catch (const json::FormatError &) {
        m_out.skippedIds.push_back(id);
    }
}

RowRecords<Product> ProductRows::take()
{
    // Leaves an empty result behind: rows added afterwards start a new batch.
    return std::exchange(m_out, {});
}

} // namespace tandivo::pos
