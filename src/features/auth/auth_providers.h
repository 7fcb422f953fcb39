#pragma once

#include "core/json.h"

namespace tandivo::auth {

// The sign-in options the service offers ("/auth/providers").
struct AuthProviders
{
    // New accounts confirm their e-mail address with a code before sign-up.
    bool emailVerification = false;

    // True only for an object whose "emailVerification" is the boolean true.
    static AuthProviders fromJson(const boost::json::value &value);
};

} // namespace tandivo::auth
