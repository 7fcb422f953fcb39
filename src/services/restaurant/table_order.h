#pragma once

// What the till sends for restaurant service: the kitchen ticket (only the
// items the kitchen has not had yet) and the whole order handed to the
// service to wait at its table. Keys are written in the order the service
// reads them.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct KitchenItem
{
    QString productId;
    QString name;
    double quantity = 0; // not yet sent
};

struct KitchenTicket
{
    QString serviceType;
    std::optional<QString> tableName; // dine-in at a named table only
    QList<KitchenItem> items;

    json::bj::object toJson() const;
};

struct TableOrderLine
{
    QString productId;
    std::optional<QString> variantId;
    QString description;
    double quantity = 0;
    double unitPrice = 0;
    double discountPct = 0;
    double taxRate = 0;
};

struct TableOrder
{
    std::optional<QString> branchId;
    std::optional<QString> customerId;
    QString serviceType;
    std::optional<QString> tableId;    // dine-in at a table only
    std::optional<QString> pickupName; // "Table " and the name, dine-in at a named table only
    QList<TableOrderLine> lines;

    json::bj::object toJson() const;
};

} // namespace tandivo
