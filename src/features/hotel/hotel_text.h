#pragma once

// Small texts of the hotel's screens.

#include <QDate>
#include <QString>

namespace tandivo::hotel {

// A day as the front desk writes it: day, month and year without leading
// zeros ("5/3/2026"); "" for an invalid day.
QString deskDay(const QDate &day);

// "RES-1001 • 5/3/2026 → 7/3/2026 • 2 night(s)": the booking
// number, its days and its nights as the service sent them.
QString stayLine(const QString &resNo, const QDate &checkIn, const QDate &checkOut, const QString &nights);

} // namespace tandivo::hotel
