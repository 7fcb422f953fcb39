/*
 * Builds a click-to-chat address from a checked host, the phone's digits and the encoded message.
 */
#include "services/messaging/whatsapp_link.h"

namespace tandivo::messaging {

namespace {

bool isPlainHost(const QString &host)
{
    if (host.isEmpty())
        return false;
    for (const QChar c : host) {
        const char16_t u = c.unicode();
        // With only ASCII letters, digits, dots and hyphens let through, a host holding ":", "/"
        // or "@" cannot bring in a port, a path or a user name.
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                        u == u'.' || u == u'-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

QString uriComponent(QStringView text)
{
    // toPercentEncoding leaves A-Z a-z 0-9 - . _ ~ alone; these are the rest
    // that a URI component keeps.
    return QString::fromLatin1(QUrl::toPercentEncoding(text.toString(), QByteArrayLiteral("!*'()")));
}

QUrl whatsappLink(const QString &host, const QString &phone, const QString &message)
{
    if (!isPlainHost(host))
        return QUrl();
    QString digits;
    // "+1 (23) 45" becomes "12345"; without a digit the path is just "/".
    for (const QChar c : phone) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    const QString address = QStringLiteral("https://") + host + QLatin1Char('/') + digits +
                            QStringLiteral("?text=") + uriComponent(message);
    // The address is already encoded: fromEncoded reads "%20" as an escape, not as text to encode
    // again.
    return QUrl::fromEncoded(address.toLatin1(), QUrl::StrictMode);
}

} // namespace tandivo::messaging
