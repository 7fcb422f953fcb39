#pragma once

// Records rebuilt from the JSON texts of the cached tables, in row order. A
// row that cannot be read (not a JSON object, a required value missing or of
// the wrong type) is left out and named by its id, so that one bad row never
// stops the till from loading the rest.

#include "data/local/cached_tables.h"
#include "data/models/customer.h"
#include "data/models/product.h"
#include "data/models/stock_item.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <memory>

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

// Product records made row by row as the rows are read, from each row's
// UTF-8 text, so that the texts are never all held at once.
class ProductRows
{
public:
    ProductRows();
    ~ProductRows();
    ProductRows(const ProductRows &) = delete;
    ProductRows &operator=(const ProductRows &) = delete;

    // Room for `rows` records without growing: a list of 100,000 grown
    // record by record copies them again and again.
    void reserve(qsizetype rows) { m_out.records.reserve(rows); }
    void add(const QString &id, QByteArrayView json);
    // The records made so far; the reader starts again empty.
    RowRecords<Product> take();

private:
    std::unique_ptr<CatalogRowParser> m_parser;
    RowRecords<Product> m_out;
};

// Stock items made row by row, as ProductRows does for products.
class StockRows
{
public:
    StockRows();
    ~StockRows();
    StockRows(const StockRows &) = delete;
    StockRows &operator=(const StockRows &) = delete;

    void reserve(qsizetype rows) { m_out.records.reserve(rows); }
    void add(const QString &id, QByteArrayView json);
    RowRecords<StockItem> take();

private:
    std::unique_ptr<CatalogRowParser> m_parser;
    RowRecords<StockItem> m_out;
};

} // namespace tandivo::catalog
