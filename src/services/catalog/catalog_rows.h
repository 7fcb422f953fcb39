#pragma once

// Records rebuilt from the JSON texts of the cached tables, in row order. A
// row that cannot be read (not a JSON object, a required value missing or of
// the wrong type) is left out and named by its id, so that one bad row never
// stops the till from loading the rest.

#include "core/heap_reuse.h"
#include "data/local/cached_tables.h"
#include "data/models/customer.h"
#include "data/models/product.h"
#include "data/models/stock_item.h"
#include "services/catalog/product_list.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace tandivo::catalog {

class CatalogRowParser;

template <typename R> struct RowRecords
{
    QList<R> records;
    QStringList skippedIds;
};

// Each row's text is freed once read: a large catalogue's texts take more
// room than its records, and the two are then never held in full at once.
RowRecords<Customer> customersFromRows(QList<db::CachedCustomer> rows);

// Products in full blocks (all but the last), as the code index keeps them.
struct ProductBlocks
{
    std::vector<std::shared_ptr<ProductBlock>> blocks;
    QStringList skippedIds;
};

// Product records made row by row as the rows are read, from each row's
// UTF-8 text, so that the texts are never all held at once. They are made
// in the blocks the index keeps: a list moved into blocks afterwards held
// two arrays of the whole catalogue's records at the peak of a load.
class ProductRows
{
public:
    ProductRows();
    ~ProductRows();
    ProductRows(const ProductRows &) = delete;
    ProductRows &operator=(const ProductRows &) = delete;

    void reserve(qsizetype rows);
    void add(const QString &id, QByteArrayView json);
    // The records made so far; the reader starts again empty.
    ProductBlocks take();
    // The same, left in place (read by the stock rows read next).
    const std::vector<std::shared_ptr<ProductBlock>> &blocks() const { return m_out.blocks; }

private:
    std::unique_ptr<CatalogRowParser> m_parser;
    ProductBlocks m_out;
    // The reserved rows' records, in pages of their own; the blocks hold it.
    std::shared_ptr<PageRegion> m_records;
    // Their texts and lists are cut from the reading thread's heap.
    HugePageHeaps m_hugePages;
};

// Stock items made row by row, as ProductRows does for products. Given the
// products read before them, an item takes its product's id and name, and
// the branch id an earlier item has, as it is made: 200,000 items' own
// copies, swapped for shared ones only after the load, left that many holes
// in the heap they were made in.
class StockRows
{
public:
    explicit StockRows(std::shared_ptr<const ProductRows> products = nullptr);
    ~StockRows();
    StockRows(const StockRows &) = delete;
    StockRows &operator=(const StockRows &) = delete;

    void reserve(qsizetype rows) { m_out.records.reserve(rows); }
    void add(const QString &id, QByteArrayView json);
    RowRecords<StockItem> take();

private:
    std::unique_ptr<CatalogRowParser> m_parser;
    RowRecords<StockItem> m_out;
    std::shared_ptr<const ProductRows> m_products;
    // Made on the first row, on the reading thread; views of the products' ids.
    QHash<QStringView, const Product *> m_productOfId;
    QHash<QString, QString> m_branchIds;
};

} // namespace tandivo::catalog
