/*
 * Formats days and stays for display; an invalid date becomes an empty text, which stayLine() then
 * shows as a blank beside the arrow.
 */
#include "features/hotel/hotel_text.h"

#include <QCoreApplication>

namespace tandivo::hotel {

QString deskDay(const QDate &day)
{
    if (!day.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QString stayLine(const QString &resNo, const QDate &checkIn, const QDate &checkOut, const QString &nights)
{
    // One arg() call fills the four places together, so a "%2" inside a booking number stays as it
    // is.
    return QCoreApplication::translate("tandivo::hotel", "%1 • %2 → %3 • %4 night(s)")
        .arg(resNo, deskDay(checkIn), deskDay(checkOut), nights);
}

} // namespace tandivo::hotel
