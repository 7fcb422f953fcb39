#include "services/catalog/catalog_rows.h"

#include "core/json.h"
#include "services/catalog/catalog_row_parser.h"

#include <utility>

namespace tandivo::catalog {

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
    // Made in its place (emplacing would make it aside and move it in).
    m_out.records.resize(m_out.records.size() + 1);
    try {
        Product::readJson(m_parser->object(json), m_out.records.back());
    } catch (const json::FormatError &) {
        m_out.records.removeLast();
        m_out.skippedIds.push_back(id);
    }
}

RowRecords<Product> ProductRows::take()
{
    return std::exchange(m_out, {});
}

StockRows::StockRows() : m_parser(std::make_unique<CatalogRowParser>()) {}

StockRows::~StockRows() = default;

void StockRows::add(const QString &id, QByteArrayView json)
{
    try {
        m_out.records.push_back(StockItem::fromJson(m_parser->object(json)));
    } catch (const json::FormatError &) {
        m_out.skippedIds.push_back(id);
    }
}

RowRecords<StockItem> StockRows::take()
{
    return std::exchange(m_out, {});
}

} // namespace tandivo::catalog
