#include "features/auth/auth_providers.h"

namespace tandivo {

AuthProviders AuthProviders::fromJson(const boost::json::value &value)
{
    AuthProviders p;
    if (const auto *o = value.if_object()) {
        const auto *v = o->if_contains("emailVerification");
        p.emailVerification = v && v->is_bool() && v->get_bool();
    }
    return p;
}

} // namespace tandivo
