#pragma once

// A new booking as the booking dialog hands it to HotelService::book: the
// typed values, already read and checked. The service writes its body and
// takes its client UUID from the screen's ActionKey, so a retry of the same
// booking after a lost answer is filed once.

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo::hotel {

// Where a booking came from ("source").
namespace booking_source {
inline const QString walkIn = QStringLiteral("WALK_IN");
inline const QString phone = QStringLiteral("PHONE");
inline const QString online = QStringLiteral("ONLINE");
inline const QString agency = QStringLiteral("OTA");
} // namespace booking_source

struct BookingDraft
{
    QString guestName;                 // trimmed
    std::optional<QString> guestPhone; // trimmed; none when empty
    int guests = 1;
    QString roomTypeId;
    QDateTime checkIn;
    QDateTime checkOut;
    double rate = 0; // per night
    double deposit = 0;
    double amountPaid = 0; // paid now
    QString source = booking_source::walkIn;

    // Local calendar days, at least 1.
    int nights() const;
    // The rate times the nights, in cents.
    double total() const;

    // The body of POST "/hotel/reservations", keys in the service's order,
    // times in UTC, "clientUuid" last.
    json::bj::object toJson(const QString &clientUuid) const;
    // Everything that makes it another booking, for ActionKey::uuidFor.
    QString keyText() const;
};

// Why the amounts cannot be booked, by field; none when they can. Amounts
// are never negative, and the deposit and the payment together never exceed
// the total.
struct AmountProblems
{
    std::optional<QString> rate;
    std::optional<QString> deposit;
    std::optional<QString> amountPaid;

    bool any() const { return rate || deposit || amountPaid; }
};
AmountProblems amountProblems(const BookingDraft &draft, const QString &currency);

} // namespace tandivo::hotel
