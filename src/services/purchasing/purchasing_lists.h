#pragma once

// The lists every section of the purchasing screen reads, loaded together:
// branches, suppliers, recorded purchases, shipments and price tiers from
// the service, started at the same time. The lists that grow with the shop
// (suppliers, purchases, shipments) are read streamed, each element made
// into its record off the interface thread; none is kept as JSON. The products and their stock come
// from the local catalogue, never from a whole "/products". A read that
// fails gives an empty list; the first failure in time of arrival names
// the load's trouble.
//
//     PurchasingLists lists = co_await readPurchasingLists(api, catalogueLoad);
//     if (lists.loadError) showPanel(*lists.loadError);
//     else if (lists.firstFailure) showStrip(*lists.firstFailure);

#include "data/models/business_records.h"
#include "services/purchasing/purchase_record.h"
#include "services/purchasing/shipment_record.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace tandivo {
class ApiClient;
}

namespace tandivo::purchasing {

struct PurchasingLists
{
    QList<Branch> branches;
    QList<Supplier> suppliers;
    QList<PurchaseRecord> purchases; // in the service's order
    QList<Shipment> shipments;       // in the service's order
    QList<PricingCategory> pricingCategories;
    bool productsLoaded = false;

    // The first failure to arrive; none when every read answered.
    std::optional<QString> firstFailure;
    // Shown instead of the screen: no read gave an answer.
    std::optional<QString> loadError;
    std::optional<QString> purchasesError;
};

// The text of a read's failure: a refusal's friendly message, else the path,
// ": " and the failure's text.
QString readFailureText(const QString &path, std::exception_ptr error);

// GET "/shipments", streamed as the screen's load reads it: a shipment that
// does not read is left out.
QCoro::Task<QList<Shipment>> readShipments(ApiClient &api);

// `loadProducts`: the catalogue's load, started with the others, giving
// whether it holds any product; its failure counts as the products' read,
// and an empty catalogue as a read without an answer.
QCoro::Task<PurchasingLists> readPurchasingLists(ApiClient &api, std::function<QCoro::Task<bool>()> loadProducts);

} // namespace tandivo::purchasing
