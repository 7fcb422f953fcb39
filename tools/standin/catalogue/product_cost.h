#pragma once

// What one of a product costs in the business currency, as a sale records it
// on each line ("unitCost") when it is made: the product's cost price, or for
// a package without one, its components' costs. None when no cost is known
// (no cost price, or one at 0): profit would read high, and the reports say so.

#include <boost/json/object.hpp>

#include <functional>
#include <optional>
#include <string_view>

namespace tandivo::standin {

class StandinStore;

// `productById` gives a stored product, or null.
std::optional<double>
productUnitCost(const std::function<const boost::json::object *(std::string_view id)> &productById,
                std::string_view productId);
// The same, of the products stored now.
std::optional<double> productUnitCost(StandinStore &store, std::string_view productId);

} // namespace tandivo::standin
