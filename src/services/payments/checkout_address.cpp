/*
 * Turns the service's answer into a checked URL, and a URL back into text for display.
 */
#include "services/payments/checkout_address.h"

namespace tandivo::payments {

std::optional<QUrl> checkoutAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    return url;
}

QString addressText(const QUrl &url)
{
    // FullyEncoded output is plain ASCII, so reading it as Latin-1 loses no character.
    return QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
}

} // namespace tandivo::payments
