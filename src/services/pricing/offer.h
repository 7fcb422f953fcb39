#pragma once

// An offer (promotion) as the till prices with it, read from the service's
// "/promotions/active" list.

#include "core/json.h"
#include "services/pricing/offer_time.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::pricing {

struct Offer
{
    QString id;
    QString name;
    // "PERCENT_OFF", "AMOUNT_OFF", "SPECIAL_PRICE", "MULTIBUY" or "BASKET";
    // none or any other text gives no discount.
    std::optional<QString> kind;
    // "ALL", "CATEGORY"; any other text, "PRODUCTS" included, means productIds.
    QString scope = QStringLiteral("PRODUCTS");
    // Percent for PERCENT_OFF and BASKET, amount off each unit for AMOUNT_OFF,
    // the unit price for SPECIAL_PRICE.
    double value = 0;
    std::optional<qint64> buyQty;
    std::optional<qint64> freeQty;
    std::optional<double> bundlePrice;
    std::optional<double> minSpend;
    std::optional<QString> categoryId;
    QStringList branchIds;
    QStringList productIds;
    Instant startsAt = offerDateFallback();
    Instant endsAt = offerDateFallback();
    bool active = true;

    // Throws json::FormatError when buyQty or freeQty is present but not a
    // JSON number, or branchIds or productIds present but not a list.
    static Offer fromJson(const json::bj::object &o);
};

} // namespace tandivo::pricing
