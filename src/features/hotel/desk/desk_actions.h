#pragma once

// What the front desk does with a booking or a room when a view asks: the
// views (desk, reservations, housekeeping) only say which record was chosen,
// and the actions act on the screen that holds them. Each change is one
// request through HotelScreen::run, which loads everything again when it
// succeeded.
//
//     connect(list, &QListView::clicked, this, [this](const QModelIndex &i) {
//         m_screen.actions().openBooking(m_model->at(i.row()));
//     });

#include "services/hotel/hotel_room.h"
#include "services/hotel/reservation.h"

#include <QCoro/QCoroTask>

#include <QString>

namespace tandivo::hotel {

class HotelScreen;

class DeskActions
{
public:
    explicit DeskActions(HotelScreen &screen) : m_screen(screen) {}

    // The booking dialog, or the hint to set up rooms first when there are
    // no room types; the screen loads again after a booking was taken.
    void newBooking();

    // A room tile of the board: an occupied room opens its guest's booking
    // (nothing when that booking is not listed), a vacant one the room sheet.
    void openRoomTile(const HotelRoom &room);
    // The room sheet: its three housekeeping rows.
    void openRoom(const HotelRoom &room);
    // PUT of the room's housekeeping status; the screen loads again when it succeeded.
    void setHousekeeping(const HotelRoom &room, const QString &status);

    // The booking sheet with the actions its status allows.
    void openBooking(const Reservation &reservation);
    // Check-in with the choice of a room (an arrival's button).
    void checkIn(const Reservation &reservation);
    // Check-out with a last payment (a departure's button).
    void checkOut(const Reservation &reservation);

private:
    QCoro::Task<> startBooking();

    HotelScreen &m_screen;
};

} // namespace tandivo::hotel
