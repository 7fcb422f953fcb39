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

#include "services/hotel/door_access.h"
#include "services/hotel/hotel_room.h"
#include "services/hotel/hotel_service.h"
#include "services/hotel/reservation.h"
#include "services/hotel/stay_drafts.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

class QDialog;

#include <QHash>
#include <QString>

#include <optional>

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
    void recordPayment(const Reservation &reservation);
    void addCharge(const Reservation &reservation);
    // Cancel or no-show, after a yes-or-no question.
    void endStay(const Reservation &reservation, StayEndDraft::End end);
    // A new door PIN for a guest in house; the result as after a check-in.
    void issuePin(const Reservation &reservation);
    void sendKey(const Reservation &reservation);
    // The unlock history of the guest's room ("No room assigned." without one).
    void doorEvents(const Reservation &reservation);

    // What the lock answered: the PIN dialog, the failure's snack bar
    // (6 seconds), the reason an issue was skipped, or nothing.
    void showDoorResult(DoorShow show, const DoorResult &door, const QString &guestName);

    // The key of one action on one booking: a retry of it after a failure,
    // even from a dialog opened again, goes out under the same client UUID
    // while it reads the same.
    ActionKey keyFor(const QString &action, const QString &reservationId);

private:
    // The service, over the client and the store of kept actions.
    HotelService hotel() const;
    QCoro::Task<> startBooking();
    QCoro::Task<> runCheckIn(Reservation booking);
    // Opens `dialog`; once it closed accepted, the screen loads again.
    QCoro::Task<bool> sendFromDialog(QDialog *dialog);
    QCoro::Task<> runEndStay(Reservation booking, StayEndDraft::End end);
    QCoro::Task<> runIssuePin(Reservation booking);
    QCoro::Task<> runSendKey(Reservation booking);

    HotelScreen &m_screen;
    QHash<QString, ActionKey> m_keys;
};

} // namespace tandivo::hotel
