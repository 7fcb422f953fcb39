/*
 * Turns a booking into what its sheet shows and picks the rooms it can be checked in to. The
 * status alone decides the action rows, while the stored passcode only rewords the PIN row and
 * decides whether the PIN itself is shown. For check-in, the list made by freeRoomsFor is meant to
 * go on to markedRoomId, which chooses the room to preselect. Nothing is kept between calls: each
 * function works from its arguments.
 */
#include "features/hotel/stay/stay_rows.h"

#include "features/hotel/hotel_text.h"

#include "services/hotel/hotel_money.h"

#include <QCoreApplication>

namespace tandivo::hotel {

namespace {

// Looks the text up under one fixed context; a text without a translation comes back unchanged, so
// the English wording doubles as the key.
QString rowText(const char *text)
{
    return QCoreApplication::translate("tandivo::hotel", text);
}

} // namespace

// Both parts are needed: a passcode still stored on a booking that is no longer in house is not
// shown.
bool showsPinRow(const Reservation &booking)
{
    return booking.status == stay::checkedIn && booking.doorPasscode.has_value();
}

// The order of the appends is the order on screen. A status other than confirmed or checked in
// passes every block and gives an empty list, which the sheet takes as having no actions.
QList<StayRow> stayRows(const Reservation &booking)
{
    using ui::ColorRole;
    const bool confirmed = booking.status == stay::confirmed;
    const bool inHouse = booking.status == stay::checkedIn;
    QList<StayRow> rows;
    if (confirmed)
        rows.append({StayAction::checkIn, QStringLiteral("stayCheckIn"), rowText("Check in"), Glyph::login,
                     ColorRole::success});
    if (inHouse) {
        rows.append({StayAction::checkOut, QStringLiteral("stayCheckOut"), rowText("Check out"), Glyph::logout,
                     ColorRole::warning});
        rows.append({StayAction::issuePin, QStringLiteral("stayIssuePin"),
                     booking.doorPasscode ? rowText("Re-issue door PIN") : rowText("Issue door PIN"), Glyph::pin,
                     ColorRole::online});
        rows.append({StayAction::sendKey, QStringLiteral("staySendKey"), rowText("Send smartphone key (eKey)"),
                     Glyph::phoneAndroid, ColorRole::online});
        rows.append({StayAction::doorEvents, QStringLiteral("stayDoorEvents"), rowText("Door events (unlock history)"),
                     Glyph::history, ColorRole::mutedText});
    }
    if (confirmed || inHouse) {
        rows.append({StayAction::payment, QStringLiteral("stayPayment"), rowText("Record payment"), Glyph::payments,
                     ColorRole::primary});
        rows.append({StayAction::charge, QStringLiteral("stayCharge"), rowText("Add charge (room service, laundry…)"),
                     Glyph::roomService, ColorRole::primary});
    }
    if (confirmed) {
        rows.append({StayAction::cancel, QStringLiteral("stayCancel"), rowText("Cancel booking"), Glyph::highlightOff,
                     ColorRole::error});
        rows.append({StayAction::noShow, QStringLiteral("stayNoShow"), rowText("Mark no-show"), Glyph::personOff,
                     ColorRole::mutedText});
    }
    return rows;
}

// Both values go in with one arg call, so a guest name that itself contains "%1" is not filled in
// again.
QString stayTitle(const Reservation &booking)
{
    return rowText("%1 — %2").arg(booking.resNo, booking.guestName);
}

QString staySubtitle(const Reservation &booking, const QString &currency)
{
    QString stay = booking.roomTypeName;
    if (booking.room)
        stay += rowText(" • Room %1").arg(booking.room->number);
    stay += rowText(" • %1 → %2 (%3 nights)")
                .arg(deskDay(booking.checkInDay), deskDay(booking.checkOutDay), booking.nights);
    QString money = rowText("%1/night • Total %2 • Paid %3")
                        .arg(hotelMoney(currency, booking.rate), hotelMoney(currency, booking.total),
                             hotelMoney(currency, booking.amountPaid));
    // The balance is added only when something is owed, so a settled booking ends at the paid
    // figure.
    if (booking.owes())
        money += rowText(" • Balance %1").arg(hotelMoney(currency, booking.balance()));
    return stay + QLatin1Char('\n') + money;
}

// A dirty room stays in the list, as only occupancy, type and the out-of-order state rule a room
// out.
QList<HotelRoom> freeRoomsFor(const Reservation &booking, const QList<HotelRoom> &rooms)
{
    QList<HotelRoom> free;
    for (const HotelRoom &room : rooms)
        if (room.roomTypeId == booking.roomTypeId && !room.isOccupied() &&
            room.housekeeping != housekeeping::outOfOrder)
            free.append(room);
    return free;
}

QString markedRoomId(const Reservation &booking, const QList<HotelRoom> &free)
{
    if (free.isEmpty())
        return QString();
    // The booked room counts only if it is in the free list. With free rooms A and B, a booking
    // for B marks B; a booking for C, or for no room, marks A.
    for (const HotelRoom &room : free)
        if (booking.roomId && room.id == *booking.roomId)
            return room.id;
    return free.first().id;
}

QString freeRoomSubtitle(const HotelRoom &room)
{
    // Every state other than dirty and inspected reads as "Clean", out of order included, so pass
    // rooms that freeRoomsFor has let through.
    QString state = room.housekeeping == housekeeping::dirty       ? rowText("Not yet cleaned")
                    : room.housekeeping == housekeeping::inspected ? rowText("Inspected")
                                                                   : rowText("Clean");
    if (!room.floor.isEmpty())
        state += rowText(" • %1").arg(room.floor);
    return state;
}

} // namespace tandivo::hotel
