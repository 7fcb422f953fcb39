/*
 * Works out a unit cost from a product's own cost price or, failing that, from the parts of its
 * package. The lookup is passed in, so the same rule serves products already in hand and products
 * read from the store.
 */
#include "product_cost.h"

#include "json_members.h"
#include "standin_store.h"

#include "core/json_convert.h"

#include <map>
#include <string>

namespace tandivo::standin {

namespace bj = boost::json;

std::optional<double>
productUnitCost(const std::function<const bj::object *(std::string_view id)> &productById,
                std::string_view productId)
{
    const bj::object *product = productById(productId);
    if (!product)
        return std::nullopt;
    const double own = tandivo::json::numberOr(*product, "costPrice", 0);
    if (own > 0)
        return own;
    const bj::value *items = product->if_contains("packageItems");
    if (!items || !items->is_array() || items->get_array().empty())
        return std::nullopt;
    double cost = 0;
    for (const bj::value &v : items->get_array()) {
        const bj::object *item = v.if_object();
        // Only the part's own cost price is read, so a package inside a package needs one of its
        // own. A malformed item gives a null part and returns below, before it is dereferenced.
        const bj::object *component =
            item ? productById(textMember(*item, "componentProductId").value_or("")) : nullptr;
        const double each = component ? tandivo::json::numberOr(*component, "costPrice", 0) : 0;
        if (!(each > 0))
            return std::nullopt; // one part without a cost: the package's is not known
        // Two parts at 3.50 and one at 4 make 11.
        cost += each * tandivo::json::numberOr(*item, "quantity", 1);
    }
    return cost;
}

std::optional<double> productUnitCost(StandinStore &store, std::string_view productId)
{
    // Keeps each product read, misses included, so the pointers handed out stay valid during the
    // call: a map does not move its entries when it grows.
    std::map<std::string, std::optional<bj::object>, std::less<>> read;
    return productUnitCost(
        [&](std::string_view id) -> const bj::object * {
            auto it = read.find(id);
            if (it == read.end())
                it = read.emplace(std::string(id), store.record("product", id)).first;
            return it->second ? &*it->second : nullptr;
        },
        productId);
}

} // namespace tandivo::standin
