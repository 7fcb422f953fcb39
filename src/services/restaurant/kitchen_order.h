#pragma once

// A kitchen ticket as the kitchen display reads it from "/kitchen/orders":
// one station's share of an order the till sent, with its status
// ("SENT", "PREPARING", "READY", "SERVED"). Only the keys the display uses
// are kept; ids and numbers in their text form.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct KitchenOrderItem
{
    QString name;
    double quantity = 0; // numbers and numeric text; 0 when it does not read

    bool operator==(const KitchenOrderItem &) const = default;
};

struct KitchenOrder
{
    QString id;
    QString ticketNo;
    QString status; // empty when missing
    std::optional<QString> createdAt;
    QString serviceType;
    std::optional<QString> tableName;
    std::optional<QString> stationName;
    QList<KitchenOrderItem> items; // empty when missing

    bool operator==(const KitchenOrder &) const = default;
    static KitchenOrder fromJson(const json::bj::object &o);
};

} // namespace tandivo
