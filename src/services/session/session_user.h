#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

// Who is signed in, and the role questions screens ask before they show a
// tile, a button or an action. Comparisons are exact: "admin" is no "ADMIN".
struct SessionUser
{
    std::optional<QString> userId;
    std::optional<QString> userName;
    std::optional<QString> role;
    std::optional<QString> position; // none when empty
    std::optional<QString> branchId;
    bool canPrintOrders = true;
    // "Can adjust stock": granted unless the service says false.
    bool canAdjustStock = true;
    bool isOwner = false;
    // The largest discount, in percent, the user may give; none: no limit
    // (also for an admin, and when the record holds no number).
    std::optional<double> maxDiscountPct;

    // The "user" object of a sign-in reply. "id", "name" and "role" must be
    // text and "branchId" text or missing, else json::FormatError.
    static SessionUser fromJson(const boost::json::object &user);

    // Why the user may not give this discount (in percent), or none.
    std::optional<QString> discountRefusal(double percent) const;
    // The limit kept for a user of that role: none for an admin or without a
    // number, else held between 0 and 100.
    static std::optional<double> discountLimit(const std::optional<QString> &role, std::optional<double> limit);

    bool isAdmin() const;
    bool isManager() const;
    bool canSetCustomerPrivileges() const;
    bool isManagerOrAbove() const { return canSetCustomerPrivileges(); }
    bool canCompleteOrders() const;
    // Adjusts stock, and so completes a stocktake: an admin, or a user granted it.
    bool mayAdjustStock() const { return isAdmin() || canAdjustStock; }
    bool isCleaner() const;

    friend bool operator==(const SessionUser &, const SessionUser &) = default;
};

} // namespace tandivo
