/*
 * Reads the parameter leniently: it must be present but needs no value, so `?signup` and
 * `?signup=Yes` both count, while `?signup=no` does not.
 */
#include "features/auth/signup_link.h"

#include <QUrlQuery>

namespace tandivo::auth {

bool wantsSignup(const QUrl &uri)
{
    const QUrlQuery query(uri);
    const QString key = QStringLiteral("signup");
    if (!query.hasQueryItem(key))
        return false;
    const QString value = query.queryItemValue(key, QUrl::FullyDecoded).trimmed().toLower();
    return value.isEmpty() || value == QLatin1String("1") || value == QLatin1String("true") ||
           value == QLatin1String("yes");
}

} // namespace tandivo::auth
