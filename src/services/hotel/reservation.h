#pragma once

// A booking (the elements of GET "/hotel/reservations" and the front desk's
// arrivals and departures), read leniently so that one odd booking does not
// hide the others. The hotel's history grows with every stay: the list is
// read streamed and each booking made here on the parsing thread.

#include "core/json.h"
#include "core/money.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tandivo::hotel {

// The booking statuses the service knows.
namespace stay {
inline const QString confirmed = QStringLiteral("CONFIRMED");
inline const QString checkedIn = QStringLiteral("CHECKED_IN");
inline const QString checkedOut = QStringLiteral("CHECKED_OUT");
inline const QString cancelled = QStringLiteral("CANCELLED");
inline const QString noShow = QStringLiteral("NO_SHOW");
} // namespace stay

// The room a booking holds ("room"), when one is assigned.
struct AssignedRoom
{
    QString id;
    QString number;
};

struct Reservation
{
    // A booking whose balance is this or less counts as settled.
    static constexpr double settledBelow = 0.009;

    QString id;
    QString resNo; // the number people read
    QString guestName;
    std::optional<QString> guestPhone;
    QString status; // as sent
    QString roomTypeId;
    QString roomTypeName; // "" without a type
    std::optional<QString> roomId;
    std::optional<AssignedRoom> room;
    QDate checkInDay;  // local calendar days; invalid when not readable
    QDate checkOutDay;
    QString nights; // as sent; "0" when missing
    double rate = 0;
    double total = 0;
    double amountPaid = 0;
    std::optional<QString> doorPasscode; // never saved in the response cache

    double balance() const { return total - amountPaid; }
    // Compared at a millionth, so that 1100 less 1099.991 reads as the 0.009 it is.
    bool owes() const { return roundHalfAway(balance(), 6) > settledBelow; }

    static Reservation fromJson(const json::bj::object &o);
};

} // namespace tandivo::hotel
