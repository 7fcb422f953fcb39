#pragma once

// The customers and stock items of a pull that changed in place (same ids,
// same order, other texts), made into records and put where the old ones
// were: the result equals a load of the tables, without reading them all.

#include "data/local/reference_store.h"
#include "data/models/customer.h"
#include "services/catalog/stock_levels.h"

#include <QList>

#include <optional>

namespace tandivo::catalog {

struct ChangedInPlace
{
    StockLevels stock;
    QList<Customer> customers;
};

// None when a row cannot be read or names a record not held (the caller
// loads the tables then). Copies what it changes: run off the interface thread.
std::optional<ChangedInPlace> replacedInPlace(StockLevels stock, QList<Customer> customers,
                                              const db::StagedChanges &changes);

} // namespace tandivo::catalog
