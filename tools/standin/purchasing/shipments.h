#pragma once

// Shipments as the service keeps them: supplier orders travelling together
// to one branch with the journey's costs. A shipment holds the ids of its
// orders ("purchase" records, status "ORDERED" until received); what it
// shows (totals, its orders, the branch's name) is worked out when it is
// read. Creating one, attaching an order, adding a new order and receiving
// it are applied once per "clientUuid".

#include "document_kinds.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kShipmentKind = "shipment";

// The shipment as the service answers it; with its orders under
// "purchases" when `withOrders`.
boost::json::object shipmentView(StandinStore &store, const boost::json::object &shipment, bool withOrders);

// Changes the status or the reference and costs (PUT); throws Refusal.
boost::json::object updateShipment(StandinStore &store, const std::string &id,
                                   const boost::json::object &body);
// Takes an order out of an open shipment: only while ordered and unpaid; throws Refusal.
void removeShipmentOrder(StandinStore &store, const std::string &shipmentId, const std::string &orderId);

// The body names the shipment in "shipmentId" (or, for attaching, the order
// in "purchaseId"), taken from the path.
DocumentKind shipmentCreateKind();
DocumentKind shipmentAttachKind();
DocumentKind shipmentOrderKind();
DocumentKind shipmentReceiveKind();

} // namespace tandivo::standin
