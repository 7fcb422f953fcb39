/*
 * Makes customers, products and stock items out of cached JSON texts, one row at a time; a row
 * that throws json::FormatError leaves only its id behind. Products are read straight into
 * fixed-size blocks, and the stock reader looks through those blocks to share texts with them. So
 * the products must all be added, and not yet taken, when the first stock row arrives.
 */
#include "services/catalog/catalog_rows.h"

#include "core/heap_reuse.h"
#include "core/json.h"
#include "services/catalog/catalog_row_parser.h"
#include "services/catalog/shared_item_texts.h"

#include <utility>

namespace tandivo::catalog {

namespace {

template <typename R, typename Row> RowRecords<R> recordsFromRows(QList<Row> rows)
{
    RowRecords<R> out;
    out.records.reserve(rows.size());
    CatalogRowParser parser;
    // The list should be moved in: were it still shared, this loop would copy it, and clearing the
    // texts would free nothing.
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
    // Rounds up: at a capacity of 100, say, 250 rows give (250 + 99) / 100 = 3 blocks, and no rows
    // give none.
    const size_t blocks = size_t((rows + ProductBlock::capacity - 1) / ProductBlock::capacity);
    m_out.blocks.reserve(blocks);
    m_records = std::make_shared<PageRegion>(blocks * size_t(ProductBlock::capacity) * sizeof(Product));
}

void ProductRows::add(const QString &id, QByteArrayView json)
{
    if (m_out.blocks.empty() || qsizetype(m_out.blocks.back()->items.size()) == ProductBlock::capacity) {
        m_out.blocks.push_back(std::make_shared<ProductBlock>(m_records));
        m_out.blocks.back()->items.reserve(size_t(ProductBlock::capacity));
    }
    auto &items = m_out.blocks.back()->items;
    // Made in its place (emplacing would make it aside and move it in).
    items.emplace_back();
    try {
        Product::readJson(m_parser->object(json), items.back());
        // The product's texts were cut from this thread's heap, as its lists were.
        m_hugePages.askFor(items.back().id.data_ptr().d_ptr());
    } catch (const json::FormatError &) {
        items.pop_back(); // blocks stay full: a slot's block is its number / capacity
        // A bad row that had just opened a new block would otherwise leave it empty at the end.
        if (items.empty())
            m_out.blocks.pop_back();
        m_out.skippedIds.push_back(id);
    }
}

ProductBlocks ProductRows::take()
{
    m_records.reset();
    return std::exchange(m_out, {});
}

StockRows::StockRows(std::shared_ptr<const ProductRows> products)
    : m_parser(std::make_unique<CatalogRowParser>()), m_products(std::move(products))
{}

StockRows::~StockRows() = default;

void StockRows::add(const QString &id, QByteArrayView json)
{
    // Runs once: letting go of the reader turns this branch off, even when it held no products.
    // The map keeps bare pointers and views, so something else must keep the blocks alive until
    // take().
    if (m_products && m_productOfId.isEmpty()) {
        for (const std::shared_ptr<ProductBlock> &block : m_products->blocks())
            for (const Product &p : block->items)
                m_productOfId.insert(QStringView(p.id), &p);
        m_products.reset();
    }
    try {
        StockItem item = StockItem::fromJson(m_parser->object(json));
        // Swapped before the next item is made, which reuses what this one let go.
        shareItemTexts(item, m_productOfId.value(QStringView(item.productId)), m_branchIds);
        m_out.records.push_back(std::move(item));
    } catch (const json::FormatError &) {
        m_out.skippedIds.push_back(id);
    }
}

RowRecords<StockItem> StockRows::take()
{
    // Still held here when no row was added.
    m_products.reset();
    m_productOfId = {};
    m_branchIds = {};
    return std::exchange(m_out, {});
}

} // namespace tandivo::catalog
