/*
 * Turns typed lines into a list, network addresses into links and a number into text, keeping
 * nothing between calls.
 */
#include "features/settings/business/business_edits.h"

#include "core/json_writer.h"

namespace tandivo::settings {

QStringList adImagesFrom(const QString &text)
{
    QStringList images;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Trimming comes before the empty test, so a line holding only spaces is dropped too.
        const QString address = line.trimmed();
        if (!address.isEmpty())
            images << address;
    }
    return images;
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
