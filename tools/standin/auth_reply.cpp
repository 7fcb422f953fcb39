#include "auth_reply.h"

#include "credentials.h"
#include "json_members.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

namespace tandivo::standin {

namespace {

// The user as the sign-in reply shows it, with every right the session
// reads as this service applies it: an application reading a missing right
// as granted would offer what the service then refuses.
boost::json::object signedInUser(const boost::json::object &user)
{
    boost::json::object out;
    for (std::string_view key : {"id", "name", "email", "role", "position", "branchId"}) {
        const boost::json::value *v = user.if_contains(key);
        out[key] = v ? *v : boost::json::value(nullptr);
    }
    const bool admin = textMember(user, "role") == std::string("ADMIN");
    out["canPrintOrders"] = admin || tandivo::json::flagUnlessFalse(user, "canPrintOrders");
    out["canAdjustStock"] = admin || tandivo::json::flagUnlessFalse(user, "canAdjustStock");
    out["isOwner"] = tandivo::json::flagIfTrue(user, "isOwner");
    const std::optional<double> limit = tandivo::json::numberOrNull(user, "maxDiscountPct");
    out["maxDiscountPct"] = admin || !limit ? boost::json::value(nullptr) : boost::json::value(*limit);
    return out;
}

} // namespace

boost::json::object signInReply(SharedStore &store, const UserRecord &user)
{
    const std::string token = newToken();
    store.transaction([&](StandinStore &s) { s.addToken(tokenDigest(token), user.id, nowSeconds()); });
    return boost::json::object{{"token", token}, {"user", signedInUser(user.json)}};
}

std::string addressKey(std::string_view email)
{
    return lowerText(trimmedText(email));
}

bool looksLikeEmail(std::string_view email)
{
    const size_t at = email.find('@');
    if (at == 0 || at == std::string_view::npos || email.find('@', at + 1) != std::string_view::npos)
        return false;
    const size_t dot = email.find('.', at + 2);
    return dot != std::string_view::npos && dot + 1 < email.size() &&
           email.find_first_of(" \t\r\n") == std::string_view::npos;
}

} // namespace tandivo::standin
