#pragma once

// Purchase orders as the service keeps them (purchase_order_document.cpp):
// "purchase" records with the status "ORDERED" and an "orderState" of
// "OPEN", "DELIVERED" or "CANCELLED"; the routes in routes_purchase_orders.cpp.

#include "document_kinds.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <string>

namespace tandivo::standin {

// Placing an order and a delivery against one (the body names the order in
// "purchaseId", taken from the path); each applied once per "clientUuid".
DocumentKind purchaseOrderKind();
DocumentKind orderDeliveryKind();

bool isOpenOrder(const boost::json::object &order);
// The "currency" a body or record names when it is not the business's; ""
// for the business currency (named, empty or left out).
std::string foreignCurrencyOf(StandinStore &store, const boost::json::object &o);
// Works out the order's "total", "balance", "outstandingValue", each line's
// "outstanding", "partlyDelivered", and closes an order nothing is due on.
void refreshOrder(boost::json::object &order);

// An open order on which nothing has arrived, changed in place: it keeps its
// number. Throws Refusal.
boost::json::object editOrder(StandinStore &store, const std::string &id, const boost::json::object &body);
// Throws Refusal for an order that is not open.
boost::json::object cancelOrder(StandinStore &store, const std::string &id);

// Registered ahead of the purchase routes, whose "/purchases/<id>" would take these paths.
void addPurchaseOrderRoutes(Routes &routes);

} // namespace tandivo::standin
