/*
 * Carries out what the desk's views ask for on a booking or a room. Dialogs are opened over the
 * screen, and a change goes through HotelScreen::run or ends in a load(), so the views get fresh
 * data rather than being patched. Work that waits runs as a detached coroutine, since the callers
 * are plain signal handlers.
 */
#include "features/hotel/desk/desk_actions.h"

#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/housekeeping/room_sheet.h"
#include "features/hotel/reservations/booking_dialog.h"

#include "core/async.h"
#include "services/hotel/hotel_service.h"
#include "services/scope/app_scope.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"

#include <QCoreApplication>
#include <QPointer>

namespace tandivo::hotel {

HotelService DeskActions::hotel() const
{
    return HotelService(m_screen.scope().api(), m_screen.scope().syncEngine());
}

void DeskActions::newBooking()
{
    startDetached(startBooking());
}

QCoro::Task<> DeskActions::startBooking()
{
    // The screen can go away while the dialog is open, so after the wait this local pointer is
    // tested before the screen is used.
    QPointer<HotelScreen> screen(&m_screen);
    const QList<RoomType> types = m_screen.data().roomTypes;
    if (types.isEmpty()) {
        // Either button only closes it: rooms are set up in the settings.
        ui::Question hint{.title = QCoreApplication::translate("tandivo::hotel", "Set up your rooms first"),
                          .message = QCoreApplication::translate(
                              "tandivo::hotel", "Add your room types (with nightly rates) and rooms under "
                                                "Settings → Hotel, then take bookings here."),
                          .confirmLabel = QCoreApplication::translate("tandivo::hotel", "OK"),
                          .cancelLabel = QCoreApplication::translate("tandivo::hotel", "Later")};
        co_await ui::confirm(&m_screen, std::move(hint));
        co_return;
    }
    auto *dialog = new BookingDialog(&m_screen, m_screen.scope(), types, m_screen.currency());
    const std::optional<int> result = co_await ui::showDialog(dialog);
    // A dialog that ended without a result gives an empty optional, which is unequal to Accepted
    // and stops here too.
    if (!screen || result != QDialog::Accepted)
        co_return;
    co_await screen->load();
}

void DeskActions::openRoomTile(const HotelRoom &room)
{
    // The occupant is read only past this test.
    if (!room.isOccupied()) {
        openRoom(room);
        return;
    }
    // The guest's booking, when the loaded list holds it; else nothing.
    if (const std::optional<Reservation> booking = m_screen.data().reservation(room.occupant->reservationId))
        openBooking(*booking);
}

void DeskActions::openRoom(const HotelRoom &room)
{
    auto *sheet = new RoomSheet(&m_screen, room);
    // open() returns at once, so the lambda keeps its own copy of the room; with the screen as
    // context, the connection ends when the screen does.
    QObject::connect(sheet, &RoomSheet::statusChosen, &m_screen,
                     [this, room](const QString &status) { setHousekeeping(room, status); });
    sheet->open();
}

// While another action is still running, run() drops this one without sending a request.
void DeskActions::setHousekeeping(const HotelRoom &room, const QString &status)
{
    // The service lives with the action, which the run keeps until it ends.
    startDetached(m_screen.run([hotel = this->hotel(), id = room.id, status]() mutable {
        return hotel.setHousekeeping(id, status);
    }));
}

} // namespace tandivo::hotel
