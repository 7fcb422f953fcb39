/*
 * Builds the user record from a sign-in reply and answers permission questions from that record
 * alone. The limit read by fromJson() goes through discountLimit(), so discountRefusal() compares
 * against a finite value from 0 to 100 or finds no limit at all. Role and position are optionals,
 * and an empty one equals none of the texts compared here.
 */
#include "services/session/session_user.h"

#include "core/json_convert.h"

#include <algorithm>
#include <cmath>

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
    u.canAdjustStock = json::flagUnlessFalse(user, "canAdjustStock");
    u.isOwner = json::flagIfTrue(user, "isOwner");
    u.maxDiscountPct = discountLimit(u.role, json::numberOrNull(user, "maxDiscountPct"));
    return u;
}

std::optional<double> SessionUser::discountLimit(const std::optional<QString> &role, std::optional<double> limit)
{
    // Finiteness is tested first because std::clamp would let NaN through. For a user who is no
    // admin, 150 becomes 100 and -5 becomes 0.
    if (role == QLatin1String("ADMIN") || !limit || !std::isfinite(*limit))
        return std::nullopt;
    return std::clamp(*limit, 0.0, 100.0);
}

std::optional<QString> SessionUser::discountRefusal(double percent) const
{
    // A hair above the limit is the noise of a typed price, not a discount.
    if (!maxDiscountPct || !(percent > *maxDiscountPct + 1e-6))
        return std::nullopt;
    // With a limit of 10, a discount of 10.0000005 passes, while 10.5 gets "You may give at most
    // 10% discount."
    return QStringLiteral("You may give at most %1% discount.").arg(QString::number(*maxDiscountPct, 'g', 6));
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
