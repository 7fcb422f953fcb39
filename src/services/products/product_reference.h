#pragma once

// What the product editor needs before it can be used: the price tiers (the
// four standard ones made when missing, found by name with case ignored),
// the categories (unless the opener handed them), the taxes and, in a
// restaurant, the kitchen stations. Every product of the business is not
// among them: the code look-up goes through the catalogue's code index.
//
//     ProductReference ref = co_await loadProductReference(api, {.categories = true, .stations = true});

#include "data/models/business_records.h"
#include "services/products/product_draft.h"

#include <QCoro/QCoroTask>

#include <QList>

namespace tandivo {

class ApiClient;

struct KitchenStation
{
    QString id;
    QString name;
    bool operator==(const KitchenStation &) const = default;
};

struct ProductReference
{
    QList<PricingCategory> tiers;
    QList<ProductCategory> categories;
    QList<Tax> taxes;
    QList<KitchenStation> stations;
    StandardTiers standardTiers;

    // The first tax marked as the default one.
    std::optional<QString> defaultTaxId() const;
};

struct ReferenceWanted
{
    bool categories = true;
    bool stations = false;
};

// The standard tiers in the order they are made.
QStringList standardTierNames();
// Those of the standard tiers that `tiers` lacks (names compared case-insensitively).
QStringList missingStandardTiers(const QList<PricingCategory> &tiers);
// The ids of the first tier of each standard name, case ignored.
StandardTiers standardTiersOf(const QList<PricingCategory> &tiers);

// GET "/pricing-categories", "/product-categories" (when wanted), "/taxes",
// "/restaurant/stations" (when wanted; a failure leaves none), then POST
// "/pricing-categories" for each missing standard tier. A failure of any
// other step reaches the caller.
QCoro::Task<ProductReference> loadProductReference(ApiClient &api, ReferenceWanted wanted);

} // namespace tandivo
