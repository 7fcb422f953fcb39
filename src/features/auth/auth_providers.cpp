/*
 * Reads the sign-in options from JSON, keeping the defaults when the value is not an object.
 */
#include "features/auth/auth_providers.h"

#include "core/json_convert.h"

namespace tandivo::auth {

AuthProviders AuthProviders::fromJson(const boost::json::value &value)
{
    AuthProviders p;
    if (const auto *o = value.if_object())
        p.emailVerification = json::flagIfTrue(*o, "emailVerification");
    return p;
}

} // namespace tandivo::auth
