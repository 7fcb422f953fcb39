#include "features/reports/output/report_letterhead.h"

#include "services/settings/business_settings.h"

#include <QCoreApplication>

namespace tandivo::reports {

Letterhead letterheadOf(const BusinessSettings &settings)
{
    Letterhead head;
    head.shopName = settings.shopName;
    for (const QString &item : {settings.addressLine, settings.city})
        if (!item.isEmpty())
            head.details.append(item);
    if (!settings.phone.isEmpty())
        head.details.append(QCoreApplication::translate("Letterhead", "Tel: ") + settings.phone);
    if (!settings.email.isEmpty())
        head.details.append(settings.email);
    if (settings.logoData && !settings.logoData->isEmpty())
        head.logoData = settings.logoData;
    return head;
}

std::optional<QByteArray> logoBytes(const std::optional<QString> &logoData)
{
    if (!logoData || logoData->isEmpty())
        return std::nullopt;
    const qsizetype comma = logoData->indexOf(u',');
    const QString base64 = comma < 0 ? *logoData : logoData->mid(comma + 1);
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace tandivo::reports
