/*
 * Trims a typed secret and adds it to a request body only if something is left; otherwise the body
 * is not touched.
 */
#include "services/settings/write_only_secret.h"

#include "core/json.h"

namespace tandivo {

std::optional<QString> typedSecret(const QString &typed)
{
    const QString tidy = typed.trimmed();
    if (tidy.isEmpty())
        return std::nullopt;
    return tidy;
}

void putTypedSecret(boost::json::object &body, std::string_view key, const QString &typed)
{
    if (const std::optional<QString> secret = typedSecret(typed))
        body[key] = json::toJsonString(*secret);
}

} // namespace tandivo
