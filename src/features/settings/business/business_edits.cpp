#include "features/settings/business/business_edits.h"

#include "core/json_writer.h"

namespace tandivo::settings {

QStringList adImagesFrom(const QString &text)
{
    QStringList images;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString address = line.trimmed();
        if (!address.isEmpty())
            images << address;
    }
    return images;
}

std::optional<QByteArray> logoBytes(const std::optional<QString> &logo)
{
    if (!logo || logo->isEmpty())
        return std::nullopt;
    const qsizetype comma = logo->indexOf(QLatin1Char(','));
    const QString base64 = comma < 0 ? *logo : logo->mid(comma + 1);
    // A character outside Latin-1 becomes "?", which is no Base64 either.
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return std::move(decoded.decoded);
}

QStringList kioskUrls(const QStringList &addresses)
{
    QStringList urls;
    for (const QString &address : addresses)
        urls << QStringLiteral("http://") + address + QStringLiteral("?kiosk=1");
    return urls;
}

QString decimalText(double value)
{
    return QString::fromStdString(json::formatDouble(value));
}

} // namespace tandivo::settings
