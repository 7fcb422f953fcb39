#pragma once

// POST "/products/import": each row matched on its SKU; a found product is
// updated with the cells that are not blank, any other is created.

#include "import_rows.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

namespace tandivo::standin {

// The reply: created, updated, errors, ignoredColumns, withoutPrice,
// withoutCost, categoriesCreated, hadBranch and batch. Opening quantities of
// new products go to `branchId` (none are kept when it is "").
boost::json::object importProducts(StandinStore &store, const std::vector<ImportRow> &rows,
                                   const std::string &branchId, int64_t now);

} // namespace tandivo::standin
