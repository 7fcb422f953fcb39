// The "stock_adjustment" kind, posted to "/stock/adjustments" or uploaded:
// the stock of a product (or one of its variants) at a branch changed by a
// count. A correction moves it by the signed quantity; waste and expiry
// always take goods away, whatever the sign typed. Stock falls below zero
// only where the business allows it ("allowNegativeStock").
#include "document_kinds.h"
#include "json_members.h"
#include "product_records.h"
#include "text_rules.h"

#include "core/format.h"
#include "core/json_convert.h"

#include <cmath>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// An admin passes before the flag is even read.
bool mayAdjustStock(const Caller &caller)
{
    return caller.role() == "ADMIN" || tandivo::json::flagUnlessFalse(caller.user, "canAdjustStock");
}

// A variant without a text id never matches, because an empty optional differs from one holding a
// value.
bool hasVariant(const bj::object &product, std::string_view variantId)
{
    const bj::value *variants = product.if_contains("variants");
    if (!variants || !variants->is_array())
        return false;
    for (const bj::value &v : variants->get_array())
        if (v.is_object() && textMember(v.get_object(), "id") == std::optional<std::string>(variantId))
            return true;
    return false;
}

// Whole quantities are written without decimals, others with three: 5 with none, 2.5 with three.
std::string quantityText(double q)
{
    return tandivo::format::fixed(q, q == std::floor(q) ? 0 : 3).toStdString();
}

// Every refusal is thrown before the first write, so a refused adjustment leaves both stock and
// records as they were.
bj::object applyAdjustment(StandinStore &s, const Caller &caller, const bj::object &body)
{
    if (!mayAdjustStock(caller))
        throw Refusal(403, "You may not adjust stock.");
    const std::string branchId = textMember(body, "branchId").value_or("");
    if (!s.record("branch", branchId))
        throw Refusal(400, "Unknown branch.");
    const std::optional<bj::object> product = s.record("product", textMember(body, "productId").value_or(""));
    if (!product)
        throw Refusal(400, "Unknown product.");
    const bj::value *variant = body.if_contains("variantId");
    std::optional<std::string> variantId;
    // A missing or null variant means the product's stock item without a variant; a value that is
    // not text is refused like an unknown id.
    if (variant && !variant->is_null()) {
        if (!variant->is_string() || !hasVariant(*product, variant->get_string()))
            throw Refusal(400, "Unknown variant of this product.");
        variantId = std::string(variant->get_string());
    }
    const bj::value *quantityValue = body.if_contains("quantity");
    const std::optional<double> quantity =
        quantityValue ? tandivo::json::numberOf(*quantityValue) : std::nullopt;
    // NaN does not equal 0, so only the isfinite test keeps it, and the infinities, out of the
    // stock sum.
    if (!quantity || *quantity == 0 || !std::isfinite(*quantity))
        throw Refusal(400, "\"quantity\" must be a number other than 0.");
    const std::string type = textMember(body, "type").value_or("");
    if (type != "CORRECTION" && type != "WASTE" && type != "EXPIRY")
        throw Refusal(400, "\"type\" must be CORRECTION, WASTE or EXPIRY.");

    const std::string productId = textMember(*product, "id").value_or("");
    // A quantity of 3 or -3 gives -3 for waste and expiry, while a correction keeps the sign it
    // came with.
    const double change = type == "CORRECTION" ? *quantity : -std::abs(*quantity);
    const std::optional<double> held = s.stockQuantity(branchId, productId, variantId);
    // A missing stock item counts as 0. With 5 held, a waste of 8 gives -3, which is refused
    // unless the setting allows it.
    const double after = held.value_or(0) + change;
    if (after < 0 && !tandivo::json::flagOr(s.settings(), "allowNegativeStock", false))
        throw Refusal(400, "Only " + quantityText(held.value_or(0)) + " in stock there.");
    // adjustStock changes only an existing item, so the first adjustment at a branch has to create
    // one, with the change as its quantity.
    if (held)
        s.adjustStock(branchId, productId, variantId, change);
    else
        s.putStockItem(newStockItem(branchId, *product, variantId, change));

    // The body is copied first, so that the values set below replace members of the same name that
    // the caller sent, such as "id" or "change". "quantity" keeps the sign as given; "change"
    // holds what was really applied.
    bj::object adjustment = body;
    adjustment["id"] = newRecordId("adj-");
    adjustment["quantity"] = *quantity;
    adjustment["change"] = change;
    adjustment["quantityAfter"] = after;
    adjustment["createdAt"] = isoUtc(nowSeconds());
    adjustment["user"] = recordedBy(caller);
    s.putRecord("stock_adjustment", adjustment);
    return adjustment;
}

} // namespace

DocumentKind stockAdjustmentKind()
{
    return {"stock_adjustment", "/stock/adjustments", "stock_adjustment", applyAdjustment};
}

} // namespace tandivo::standin
