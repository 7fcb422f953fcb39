#pragma once

// What the till screen keeps while it is open (the catalogue, the cart and
// the held orders outlive it). The search text and the category chip live in
// the catalogue area.

#include "features/pos/cart/cart_line.h"
#include "features/pos/order/keypad_input.h"

#include <QHash>
#include <QString>

#include <optional>

namespace tandivo::pos {

// The restaurant service type that seats the sale at a table.
inline const QString dineInService = QStringLiteral("DINE_IN");

struct TillState
{
    CartLineRef selected;              // the line the keypad acts on
    KeypadMode mode = KeypadMode::qty; // what the keypad sets
    QString buffer;                    // typed on the keypad
    int mobileTab = 0;                 // narrow layout: 0 the catalogue, 1 the order
    QHash<QString, QString> tierNames; // price tier id to name

    // Restaurant service.
    QString serviceType = dineInService;
    std::optional<QString> tableId;
    QString tableName;
    std::optional<QString> openOrderId; // the waiting order loaded into the cart
    int waitingOrders = 0;

    std::optional<QString> shiftId; // the open till shift
};

} // namespace tandivo::pos
