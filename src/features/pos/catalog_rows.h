#pragma once

// Records rebuilt from the JSON texts of the cached tables, in row order. A
// row that cannot be read (not a JSON object, a required value missing or of
// the wrong type) is left out and named by its id, so that one bad row never
// stops the till from loading the rest.

#include "data/local/cached_tables.h"
#include "data/models/customer.h"
#include "data/models/product.h"

#include <QList>
#include <QStringList>

namespace tandivo::pos {

template <typename R> struct RowRecords
{
    QList<R> records;
    QStringList skippedIds;
};

// Each row's text is freed once read: a large catalogue's texts take more
// room than its records, and the two are then never held in full at once.
RowRecords<Product> productsFromRows(QList<db::CachedProduct> rows);
RowRecords<Customer> customersFromRows(QList<db::CachedCustomer> rows);

} // namespace tandivo::pos
