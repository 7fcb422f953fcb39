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
    bool isOwner = false;

    // The "user" object of a sign-in reply. "id", "name" and "role" must be
    // text and "branchId" text or missing, else json::FormatError.
    static SessionUser fromJson(const boost::json::object &user);

    bool isAdmin() const;
    bool isManager() const;
    bool canSetCustomerPrivileges() const;
    bool isManagerOrAbove() const { return canSetCustomerPrivileges(); }
    bool canCompleteOrders() const;
    bool isCleaner() const;

    friend bool operator==(const SessionUser &, const SessionUser &) = default;
};

} // namespace tandivo
