#pragma once

// A user account as the settings' users screen lists it. Plain value: made by
// fromJson and only read afterwards.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

struct AppUser
{
    QString id;
    QString name;
    QString email;
    // "ADMIN", "MANAGER" or another role name.
    QString role = QStringLiteral("CASHIER");
    // Job title such as "Cleaner"; never the empty text.
    std::optional<QString> position;
    std::optional<QString> branchId;
    bool active = true;
    // Rights are granted unless the service says false.
    bool canPrintOrders = true;
    bool canRefund = true;
    bool canAdjustStock = true;
    // Null when no limit is set.
    std::optional<double> maxDiscountPct;

    // Throws json::FormatError when a required value is missing or of the wrong type.
    static AppUser fromJson(const boost::json::object &o);
    bool operator==(const AppUser &) const = default;
};

} // namespace tandivo
