#pragma once

// Products made by the service itself (a quick create, an import): the full
// record the clients read, and lookups by SKU and by name.

#include "standin_store.h"

#include <boost/json/object.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tandivo::standin {

// A fresh id: the prefix and twelve random hex digits.
std::string newRecordId(std::string_view prefix);

// A product with every member the clients read: no category, tax, variants,
// tiers, bundles, barcodes or package items.
boost::json::object newProductRecord(const std::string &id, std::string_view sku, std::string_view name,
                                     double basePrice, double costPrice, std::string_view itemType);

// The stored product whose SKU matches `sku` in any letter case.
std::optional<boost::json::object> productBySku(StandinStore &store, std::string_view sku);

// The first stored record of `kind` whose "name" matches in any letter case.
std::optional<boost::json::object> recordByName(StandinStore &store, std::string_view kind,
                                                std::string_view name);

// The branch of the caller, else the first branch; "" when there is none.
std::string branchFor(StandinStore &store, const std::string &callerBranchId);

// The stock item of goods a branch did not hold before, with the product's
// name and SKU and, for a variant, the variant as the product lists it.
boost::json::object newStockItem(const std::string &branchId, const boost::json::object &product,
                                 const std::optional<std::string> &variantId, double quantity);

} // namespace tandivo::standin
