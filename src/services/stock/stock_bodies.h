#pragma once

// What the stock screen's dialogs send, as the service reads it: a stock
// adjustment (through the outbox), a movement between locations and a
// location (branch). Keys in the order the service documents them.
//
//     const boost::json::object body = adjustmentBody({.branchId = b, .productId = p, .quantity = -3,
//                                                      .type = QStringLiteral("WASTE")});

#include <boost/json/object.hpp>

#include <QString>

#include <optional>

namespace tandivo::stock {

struct AdjustmentDraft
{
    QString branchId;
    QString productId;
    std::optional<QString> variantId;
    double quantity = 0; // signed; never 0
    QString type;        // "CORRECTION", "WASTE" or "EXPIRY"
    QString reason;      // as typed
    bool operator==(const AdjustmentDraft &) const = default;
};

struct MovementDraft
{
    std::optional<QString> fromBranchId; // none: from outside (a supplier abroad)
    QString toBranchId;
    QString productId;
    std::optional<QString> variantId;
    double quantity = 0; // above 0
    QString reference;   // as typed
    bool operator==(const MovementDraft &) const = default;
};

struct LocationDraft
{
    QString name;
    QString code;
    bool isWarehouse = false;
    QString address;
    bool operator==(const LocationDraft &) const = default;
};

// "branchId", "productId", "variantId" (null when none), "quantity", "type", "reason".
boost::json::object adjustmentBody(const AdjustmentDraft &draft);
// "fromBranchId" (null when none), "toBranchId", "productId", "variantId",
// "quantity", "reference", then "clientUuid".
boost::json::object movementBody(const MovementDraft &draft, const QString &clientUuid);
// "name", "code", "isWarehouse", "address", each text trimmed.
boost::json::object locationBody(const LocationDraft &draft);

// A typed quantity read as a number (spaces around it allowed, a sign and
// decimals); none when it does not read.
std::optional<double> typedQuantity(const QString &text);

} // namespace tandivo::stock
