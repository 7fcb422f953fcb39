#pragma once

// What the till shows its customers: the pole display's two lines and the
// message for a screen that faces the customer. The message is built at
// every change and goes nowhere: no customer display is wired to the till.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {
struct BusinessSettings;
}

namespace tandivo::pos {

class CartProvider;

// Carries customer-display messages; nothing takes them yet.
class CustomerDisplayBus
{
};

struct PoleLines
{
    QString amount; // "GHS 12.50"
    QString name;
    QString total; // "GHS 40.00"
    bool operator==(const PoleLines &) const = default;
};

// The cart's last line and the total; none for an empty cart (the pole clears).
std::optional<PoleLines> poleLinesFor(const CartProvider &cart, const QString &currency);

// The idle form for an empty cart, else the cart form.
json::bj::object customerDisplayMessage(const BusinessSettings &settings, const CartProvider &cart,
                                        bool paying, double scrollFraction);

// Query parts of the business's public links.
QString bookingUrlForSlug(const QString &slug);
QString selfOrderUrlForSlug(const QString &slug, const std::optional<QString> &tableId = std::nullopt);

} // namespace tandivo::pos
