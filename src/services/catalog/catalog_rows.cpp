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

void ProductRows::reserve(qsizetype rows)
{
    m_out.blocks.reserve(size_t((rows + ProductBlock::capacity - 1) / ProductBlock::capacity));
}

void ProductRows::add(const QString &id, QByteArrayView json)
{
    if (m_out.blocks.empty() || qsizetype(m_out.blocks.back()->items.size()) == ProductBlock::capacity) {
        m_out.blocks.push_back(std::make_shared<ProductBlock>());
        m_out.blocks.back()->items.reserve(size_t(ProductBlock::capacity));
    }
    std::vector<Product> &items = m_out.blocks.back()->items;
    // Made in its place (emplacing would make it aside and move it in).
    items.emplace_back();
    try {
        Product::readJson(m_parser->object(json), items.back());
    } catch (const json::FormatError &) {
        items.pop_back(); // blocks stay full: a slot's block is its number / capacity
        if (items.empty())
            m_out.blocks.pop_back();
        m_out.skippedIds.push_back(id);
    }
}

ProductBlocks ProductRows::take()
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
