/*
 * Turns the shop's settings into a report's heading; the order of the appends is the order in
 * which the details are shown.
 */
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
    // An empty stored logo becomes no logo, so readers have one form of absence to handle.
    if (settings.logoData && !settings.logoData->isEmpty())
        head.logoData = settings.logoData;
    return head;
}

} // namespace tandivo::reports
