#pragma once

// What the till sends for restaurant service: the kitchen ticket (only the
// items the kitchen has not had yet) and the whole order handed to the
// service to wait at its table. Keys are written in the order the service
// reads them.

#include "core/json.h"
#include "data/models/document_line.h"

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

struct TableOrder
{
    std::optional<QString> branchId;
    std::optional<QString> customerId;
    QString serviceType;
    std::optional<QString> tableId;    // dine-in at a table only
    std::optional<QString> pickupName; // "Table " and the name, dine-in at a named table only
    QList<DocumentLine> lines;

    json::bj::object toJson() const;
};

} // namespace tandivo
