/*
 * Turns each line of a sale into negative stock changes through the store's adjustStock.
 * takeSaleFromStock settles type and branch once for the whole sale, then hands each line that
 * names a product to takeProduct, which chooses between the product itself and its package
 * components. The results of adjustStock are ignored, so a line without a stock item is passed
 * over while the others still count.
 */
#include "sale_stock.h"

#include "json_members.h"

#include "core/json_convert.h"

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// A member that counts only as a non-empty text.
std::optional<std::string> nonEmptyText(const bj::object &o, std::string_view key)
{
    std::optional<std::string> id = textMember(o, key);
    return id && !id->empty() ? id : std::nullopt;
}

// Selling 2 of a package whose component has quantity 3 lowers that component by 6. Components are
// matched without a variant, whatever variant the line names.
void takeProduct(StandinStore &store, const std::string &branchId, const std::string &productId,
                 const std::optional<std::string> &variantId, double quantity)
{
    const std::optional<bj::object> product = store.record("product", productId);
    const bj::value *isPackage = product ? product->if_contains("isPackage") : nullptr;
    const bj::value *items = product ? product->if_contains("packageItems") : nullptr;
    if (isPackage && isPackage->is_bool() && isPackage->get_bool() && items && items->is_array()) {
        for (const bj::value &item : items->get_array()) {
            const bj::object *component = item.if_object();
            const std::optional<std::string> componentId =
                component ? nonEmptyText(*component, "componentProductId") : std::nullopt;
            if (componentId)
                store.adjustStock(branchId, *componentId, std::nullopt,
                                  -quantity * tandivo::json::numberOr(*component, "quantity", 1));
        }
        // The package's own stock item stays untouched, even when no component could be used.
        return;
    }
    store.adjustStock(branchId, productId, variantId, -quantity);
}

} // namespace

void takeSaleFromStock(StandinStore &store, const bj::object &sale, const std::string &fallbackBranchId)
{
    // A sale with no type, or an empty one, counts as an invoice.
    const std::optional<std::string> type = nonEmptyText(sale, "type");
    if (type && *type != "INVOICE")
        return;
    const std::string branchId = nonEmptyText(sale, "branchId").value_or(fallbackBranchId);
    const bj::value *lines = sale.if_contains("lines");
    if (branchId.empty() || !lines || !lines->is_array())
        return;
    for (const bj::value &line : lines->get_array()) {
        const bj::object *l = line.if_object();
        const std::optional<std::string> productId = l ? nonEmptyText(*l, "productId") : std::nullopt;
        // A line without a quantity counts as 0 and so moves nothing.
        if (productId)
            takeProduct(store, branchId, *productId, nonEmptyText(*l, "variantId"),
                        tandivo::json::numberOr(*l, "quantity", 0));
    }
}

} // namespace tandivo::standin
