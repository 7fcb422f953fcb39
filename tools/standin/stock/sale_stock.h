#pragma once

// What an uploaded sale does to stock: a best-effort reduction of the sold
// lines at the sale's branch.

#include "standin_store.h"

#include <boost/json/object.hpp>

#include <string>

namespace tandivo::standin {

// Takes the lines of a sales document off stock at its "branchId" (else at
// `fallbackBranchId`). A package is taken out of its components. Lines that
// match no stock item, and documents other than invoices, change nothing.
void takeSaleFromStock(StandinStore &store, const boost::json::object &sale,
                       const std::string &fallbackBranchId);

} // namespace tandivo::standin
