#include "services/session/session_user.h"

#include "core/json_convert.h"

namespace tandivo {

SessionUser SessionUser::fromJson(const boost::json::object &user)
{
    SessionUser u;
    u.userId = json::text(user, "id");
    u.userName = json::text(user, "name");
    u.role = json::text(user, "role");
    u.branchId = json::textOrNull(user, "branchId");
    if (const auto *p = user.if_contains("position"); p && p->is_string() && !p->get_string().empty())
        u.position = json::toQString(p->get_string());
    u.canPrintOrders = json::flagUnlessFalse(user, "canPrintOrders");
    u.isOwner = json::flagIfTrue(user, "isOwner");
    return u;
}

bool SessionUser::isAdmin() const
{
    return role == QLatin1String("ADMIN");
}

bool SessionUser::isManager() const
{
    return role == QLatin1String("MANAGER");
}

bool SessionUser::canSetCustomerPrivileges() const
{
    return isAdmin() || isManager();
}

bool SessionUser::canCompleteOrders() const
{
    return isAdmin() || canPrintOrders;
}

bool SessionUser::isCleaner() const
{
    return position == QLatin1String("Cleaner");
}

} // namespace tandivo
