#pragma once

// An order waiting on the service to be billed (GET "/sales-orders/pending"):
// a table's running order, or one a customer placed (self-order page,
// website, WhatsApp). Read leniently: a value of an unexpected type reads as
// missing, so that one odd order does not hide the others.

#include "core/json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

struct WaitingOrderLine
{
    QString productId;
    std::optional<QString> variantId;
    double quantity = 0; // numbers and numeric text; 0 when unreadable
    // The line's own words (`description`, else `name`), for naming a line
    // whose product the till does not know.
    QString description;
};

struct WaitingOrder
{
    QString id;
    std::optional<QString> tableId;
    std::optional<QString> serviceType;
    std::optional<QString> pickupName;
    std::optional<QString> number; // `ticketNo`, else `orderNo`
    QList<WaitingOrderLine> lines;
    double total = 0;
    std::optional<QDateTime> createdAt;
    bool externalPaid = false;
    // A table's order: the kitchen has one of its tickets not served yet.
    // A service that does not say leaves it true.
    bool inKitchen = true;
    QString channel; // "ONLINE", "WHATSAPP", anything else is self-service

    static WaitingOrder fromJson(const json::bj::object &o);
};

} // namespace tandivo
