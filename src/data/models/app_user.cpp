/*
 * Builds a user account from the service's JSON object, member by member, with a default for most
 * of those that may be left out.
 */
#include "data/models/app_user.h"

#include "core/json_convert.h"

namespace tandivo {

using namespace json;

AppUser AppUser::fromJson(const bj::object &o)
{
    AppUser u;
    u.id = text(o, "id");
    u.name = text(o, "name");
    u.email = text(o, "email");
    u.role = textOr(o, "role", QStringLiteral("CASHIER"));
    u.position = textOrNull(o, "position");
    // An empty job title becomes null, so that a position present has text to show.
    if (u.position && u.position->isEmpty())
        u.position.reset();
    u.branchId = textOrNull(o, "branchId");
    u.active = flagOr(o, "active", true);
    u.canPrintOrders = flagUnlessFalse(o, "canPrintOrders");
    u.canRefund = flagUnlessFalse(o, "canRefund");
    u.canAdjustStock = flagUnlessFalse(o, "canAdjustStock");
    u.maxDiscountPct = numberOrNull(o, "maxDiscountPct");
    return u;
}

} // namespace tandivo
