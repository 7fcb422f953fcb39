/*
 * Translates the cart and the shop's settings into what the customer sees: two amounts and a name
 * for a pole display, or a JSON message for a customer screen. The message has two shapes, "idle"
 * for an empty cart and "cart" otherwise. Two further helpers build the query strings for booking
 * and self-ordering. Nothing is sent or stored here.
 */
#include "features/pos/displays/customer_display.h"

#include "core/format.h"
#include "features/pos/cart/cart_provider.h"
#include "services/settings/business_settings.h"

#include <boost/json/array.hpp>

namespace tandivo::pos {

namespace {

json::bj::value displayTextOrNull(const std::optional<QString> &s)
{
    // Keeps the key present with an explicit null when there is no text, whereas putIfNotEmpty()
    // leaves the key out altogether.
    return s ? json::bj::value(json::toJsonString(*s)) : json::bj::value(nullptr);
}

void putIfNotEmpty(json::bj::object &o, std::string_view key, const QString &value)
{
    if (!value.isEmpty())
        o[key] = json::toJsonString(value);
}

} // namespace

std::optional<PoleLines> poleLinesFor(const CartProvider &cart, const QString &currency)
{
    const QList<CartLineRef> lines = cart.lines();
    if (lines.isEmpty())
        return std::nullopt;
    // The empty case has returned by now, so last() has a line to give. It is the last in cart
    // order, and its amount covers the whole line, not one unit.
    const CartLine &last = *lines.last();
    const QString prefix = currency + QLatin1Char(' ');
    return PoleLines{prefix + format::fixed(last.amount()), last.displayName(),
                     prefix + format::fixed(cart.total())};
}

json::bj::object customerDisplayMessage(const BusinessSettings &settings, const CartProvider &cart,
                                        bool paying, double scrollFraction)
{
    json::bj::object m;
    // The idle message ignores paying and scrollFraction, and carries neither lines nor totals.
    if (cart.isEmpty()) {
        m["type"] = "idle";
        m["shopName"] = json::toJsonString(settings.shopName);
        m["logo"] = displayTextOrNull(settings.logoData);
        m["adHeadline"] = json::toJsonString(settings.adHeadline);
        json::bj::array images;
        for (const QString &i : settings.adImages)
            images.push_back(json::toJsonString(i));
        m["adImages"] = std::move(images);
        return m;
    }
    m["type"] = "cart";
    m["shopName"] = json::toJsonString(settings.shopName);
    m["currency"] = json::toJsonString(settings.currency);
    m["logo"] = displayTextOrNull(settings.logoData);
    json::bj::array lines;
    for (const CartLineRef &line : cart.lines()) {
        json::bj::object l;
        l["name"] = json::toJsonString(line->displayName());
        // Quantities and prices go out as plain values, with the currency as a field of its own,
        // unlike the ready-made text of the pole lines.
        l["qty"] = line->quantity;
        l["unitPrice"] = line->unitPrice;
        l["total"] = line->amount();
        lines.push_back(std::move(l));
    }
    m["lines"] = std::move(lines);
    m["subtotal"] = cart.subtotal();
    m["tax"] = cart.taxTotal();
    m["total"] = cart.total();
    m["paying"] = paying;
    m["scroll"] = scrollFraction;
    putIfNotEmpty(m, "momoNumber", settings.momoNumber);
    putIfNotEmpty(m, "momoName", settings.momoName);
    putIfNotEmpty(m, "momoCode", settings.momoCode);
    return m;
}

QString bookingUrlForSlug(const QString &slug)
{
    return QStringLiteral("?book=") + slug;
}

QString selfOrderUrlForSlug(const QString &slug, const std::optional<QString> &tableId)
{
    QString url = QStringLiteral("?order=") + slug;
    // Slug "corner" with table "t5" gives "?order=corner&table=t5"; without a table the text ends
    // after the slug.
    if (tableId)
        url += QStringLiteral("&table=") + *tableId;
    return url;
}

} // namespace tandivo::pos
