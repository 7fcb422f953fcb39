/*
 * Turns a parked sale into the JSON payload of its row and back. Customers, products and variants
 * are written as ids only and looked up again among the loaded ones on reading, while quantity,
 * price, discount and tax rate come back as stored. The reference and the time held are not in the
 * payload, so fromJson is given them separately.
 */
#include "features/pos/cart/held_order.h"

#include "core/json_convert.h"
#include "features/pos/cart/cart_totals.h"

namespace tandivo::pos {

namespace {

using namespace tandivo::json;

// Stored numbers are strict: a held line with a price read as 0 would be
// worse than a row left unread.
double storedNumber(const bj::object &o, std::string_view key, double def)
{
    const bj::value *v = member(o, key);
    if (!v)
        return def;
    // Only an absent value takes the default; a string such as "5" fails the order. Integers count
    // as numbers too, so a stored 2 reads as 2.0.
    if (!v->is_number())
        failField(key, "a number");
    return v->to_number<double>();
}

// The variant comes from the product as loaded now, so its price delta may differ from the one at
// the time of the hold; the line's stored unit price is unaffected.
std::optional<ProductVariant> variantOf(const Product &product, const std::optional<QString> &variantId)
{
    if (!variantId)
        return std::nullopt;
    for (const ProductVariant &v : product.variants) {
        if (v.id == *variantId)
            return v;
    }
    return std::nullopt;
}

} // namespace

double HeldOrder::total(bool taxInclusive) const
{
    return totalsOf(lines, taxInclusive).total;
}

bj::object HeldOrder::toJson() const
{
    bj::array stored;
    stored.reserve(size_t(lines.size()));
    for (const CartLinePtr &line : lines) {
        bj::object l;
        l["productId"] = toJsonString(line->product.id);
        l["variantId"] = line->variant ? bj::value(toJsonString(line->variant->id)) : bj::value(nullptr);
        l["quantity"] = line->quantity;
        l["unitPrice"] = line->unitPrice;
        l["discountPct"] = line->discountPct;
        l["taxRate"] = line->taxRate;
        // Kept so that a typed price is still left alone by repricing once the order is recalled.
        l["priceOverridden"] = line->priceOverridden;
        stored.push_back(std::move(l));
    }
    bj::object o;
    o["customerId"] = customer ? bj::value(toJsonString(customer->id)) : bj::value(nullptr);
    o["note"] = toJsonValue(note);
    o["lines"] = std::move(stored);
    return o;
}

std::optional<HeldOrder> HeldOrder::fromJson(QString ref, QDateTime at, const bj::object &payload,
                                             const ProductLookup &productOf,
                                             const QHash<QString, const Customer *> &customers)
{
    HeldOrder order;
    if (const bj::value *v = member(payload, "lines")) {
        const bj::array *stored = v->if_array();
        if (!stored)
            failField("lines", "a list");
        for (const bj::value &e : *stored) {
            const bj::object *l = e.if_object();
            if (!l)
                failField("lines", "a list of objects");
            const QString productId = text(*l, "productId");
            const std::optional<QString> variantId = textOrNull(*l, "variantId");
            auto line = std::make_shared<CartLine>();
            line->quantity = storedNumber(*l, "quantity", 1);
            line->unitPrice = storedNumber(*l, "unitPrice", 0);
            line->discountPct = storedNumber(*l, "discountPct", 0);
            line->taxRate = storedNumber(*l, "taxRate", 0);
            const bj::value *overridden = member(*l, "priceOverridden");
            line->priceOverridden = overridden && overridden->is_bool() && overridden->get_bool();
            // Looked up last, so that a bad value is found whether or not the
            // product is still there.
            const Product *product = productOf(productId);
            if (!product)
                continue;
            // The product is copied into the line, so the order does not depend on the looked-up
            // object staying alive.
            line->product = *product;
            line->variant = variantOf(*product, variantId);
            order.lines.push_back(std::move(line));
        }
    }
    // Read before the check for lines, so that a wrong type here throws even when no line is left.
    // The restore keeps a row that throws, but deletes one that yields no order and has no stored
    // lines.
    const std::optional<QString> customerId = textOrNull(payload, "customerId");
    const std::optional<QString> note = textOrNull(payload, "note");
    if (order.lines.isEmpty())
        return std::nullopt;
    if (customerId) {
        // An unknown id gives a null pointer, and the order simply stays without a customer.
        if (const Customer *c = customers.value(*customerId))
            order.customer = *c;
    }
    order.ref = std::move(ref);
    order.at = std::move(at);
    order.note = note;
    return order;
}

std::optional<qint64> holdNumberOf(const QString &ref)
{
    // Without a dash the index is -1 and the whole text is parsed, so "12" gives 12.
    const qsizetype dash = ref.lastIndexOf(QLatin1Char('-'));
    // Needs its own variable: the string_view below points into these bytes.
    const QByteArray digits = ref.mid(dash + 1).toUtf8();
    return parseWhole(std::string_view(digits.constData(), size_t(digits.size())));
}

} // namespace tandivo::pos
