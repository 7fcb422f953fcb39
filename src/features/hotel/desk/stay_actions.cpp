// The desk's actions on one booking: the booking sheet, check-in, payments,
// charges, check-out, cancel and no-show, and the door lock's.
#include "features/hotel/desk/desk_actions.h"

#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/stay/check_in_dialog.h"
#include "features/hotel/stay/door_dialogs.h"
#include "features/hotel/stay/money_dialogs.h"
#include "features/hotel/stay/stay_rows.h"
#include "features/hotel/stay/stay_sheet.h"

#include "core/async.h"
#include "services/hotel/hotel_service.h"
#include "services/scope/app_scope.h"
#include "services/sync/sync_engine.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"

#include <QCoreApplication>
#include <QPointer>

#include <chrono>

namespace tandivo::hotel {

namespace {

// Looks the text up in the "tandivo::hotel" context; Qt returns the source text itself when no
// translation is found.
QString deskText(const char *text)
{
    return QCoreApplication::translate("tandivo::hotel", text);
}

} // namespace

// Joins action and booking into one map key, such as "payment/42". A payment and a charge on the
// same booking so have separate entries, while opening the payment dialog again looks up the same
// entry.
ActionKey DeskActions::keyFor(const QString &action, const QString &reservationId)
{
    return m_keys[action + QLatin1Char('/') + reservationId];
}

void DeskActions::openBooking(const Reservation &reservation)
{
    auto *sheet =
        new StaySheet(&m_screen, reservation, m_screen.currency(), m_screen.scope().syncEngine().actions());
    // The booking is captured by value because the sheet stays open after this method returns, and
    // a load may meanwhile replace the list the reference came from. With the screen as context,
    // the connection ends with the screen that owns these actions.
    QObject::connect(sheet, &StaySheet::actionChosen, &m_screen, [this, reservation](StayAction action) {
        // There is no default case, so a StayAction added later does nothing until it gets one
        // here.
        switch (action) {
        case StayAction::checkIn:
            return checkIn(reservation);
        case StayAction::checkOut:
            return checkOut(reservation);
        case StayAction::issuePin:
            return issuePin(reservation);
        case StayAction::sendKey:
            return sendKey(reservation);
        case StayAction::doorEvents:
            return doorEvents(reservation);
        case StayAction::payment:
            return recordPayment(reservation);
        case StayAction::charge:
            return addCharge(reservation);
        case StayAction::cancel:
            return endStay(reservation, StayEndDraft::End::cancel);
        case StayAction::noShow:
            return endStay(reservation, StayEndDraft::End::noShow);
        }
    });
    sheet->open();
}

void DeskActions::checkIn(const Reservation &reservation)
{
    startDetached(runCheckIn(reservation));
}

// Takes the booking by value: the coroutine runs detached and outlives the caller's reference.
QCoro::Task<> DeskActions::runCheckIn(Reservation booking)
{
    // The screen owns this object, so once the screen is gone m_screen and the other members are
    // gone too. The pointer lives in the coroutine and is tested after each wait before anything
    // of the screen is used.
    QPointer<HotelScreen> screen(&m_screen);
    // Works from the rooms of the last load, so the choice offered is as old as that load.
    QList<HotelRoom> free = freeRoomsFor(booking, m_screen.data().desk.rooms);
    if (free.isEmpty()) {
        showErrorSnackBar(&m_screen, deskText("No free room of that type right now."));
        co_return;
    }
    ui::DialogRun<CheckInDialog> dialog(new CheckInDialog(&m_screen, hotel(), booking, std::move(free),
                                                          keyFor(QStringLiteral("check-in"), booking.id)));
    const std::optional<int> result = co_await dialog.run();
    // An empty result also differs from Accepted, so a dialog that ended without an answer stops
    // here as well.
    if (!screen || !dialog.get() || result != QDialog::Accepted)
        co_return;
    // Copied before the load, so that the door's outcome no longer depends on the dialog during
    // that wait.
    const std::optional<DoorResult> door = dialog->door();
    co_await screen->load();
    // A lock failure leaves the guest checked in: it only says so.
    if (screen && door)
        showDoorResult(afterCheckIn(door), *door, booking.guestName);
}

// The common ending of check-out, payment, charge, cancel and no-show: it shows the dialog, and
// loads the desk again only when it was accepted. True means accepted with the screen still there
// after the load; false covers a dismissed dialog too. The dialog pointer is not touched after the
// wait.
QCoro::Task<bool> DeskActions::sendFromDialog(QDialog *dialog)
{
    QPointer<HotelScreen> screen(&m_screen);
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!screen || result != QDialog::Accepted)
        co_return false;
    co_await screen->load();
    co_return bool(screen);
}

void DeskActions::checkOut(const Reservation &reservation)
{
    auto *dialog = new CheckOutDialog(&m_screen, hotel(), reservation, m_screen.currency(),
                                      keyFor(QStringLiteral("check-out"), reservation.id));
    // Runs on by itself: this method returns while the dialog is open, and the bool is dropped.
    startDetached(sendFromDialog(dialog));
}

void DeskActions::recordPayment(const Reservation &reservation)
{
    auto *dialog = new PaymentDialog(&m_screen, hotel(), reservation, m_screen.currency(),
                                     keyFor(QStringLiteral("payment"), reservation.id));
    startDetached(sendFromDialog(dialog));
}

void DeskActions::addCharge(const Reservation &reservation)
{
    // Charges are keyed under the word "folio", which keeps them apart from the "payment" entry of
    // the same booking.
    auto *dialog = new ChargeDialog(&m_screen, hotel(), reservation, m_screen.currency(),
                                    keyFor(QStringLiteral("folio"), reservation.id));
    startDetached(sendFromDialog(dialog));
}

void DeskActions::endStay(const Reservation &reservation, StayEndDraft::End end)
{
    startDetached(runEndStay(reservation, end));
}

QCoro::Task<> DeskActions::runEndStay(Reservation booking, StayEndDraft::End end)
{
    const StayEndDraft draft{booking.id, end};
    ui::Question question{.title = end == StayEndDraft::End::cancel ? deskText("Cancel this booking?")
                                                                    : deskText("Mark as no-show?"),
                          .message = stayTitle(booking),
                          .confirmLabel = deskText("Yes"),
                          .cancelLabel = deskText("No")};
    auto *dialog = new ui::ConfirmDialog(&m_screen, question);
    // The same key goes to the confirm action and to the notice on closing, so both concern the
    // same request. Its action word comes from the draft, not from a literal as in the other
    // actions.
    ActionKey key = keyFor(draft.word(), booking.id);
    // The service lives with the dialog's action, which runs while the dialog is open.
    dialog->setConfirmAction(
        [hotel = this->hotel(), draft, key]() mutable { return hotel.endStay(draft, key); });
    ui::tellKeptOnClose(dialog, key);
    co_await sendFromDialog(dialog);
}

void DeskActions::issuePin(const Reservation &reservation)
{
    startDetached(runIssuePin(reservation));
}

// Goes without a dialog: it asks for a passcode at once, loads the desk again and then shows what
// the door lock answered.
QCoro::Task<> DeskActions::runIssuePin(Reservation booking)
{
    QPointer<HotelScreen> screen(&m_screen);
    const AccessDraft draft{booking.id, {QStringLiteral("passcode")}, std::nullopt};
    // A named local lives as long as the coroutine. A temporary would be destroyed at the end of
    // the next statement, before the task that was started on it is awaited.
    HotelService hotel = this->hotel();
    QCoro::Task<DoorResult> issuing = hotel.issueAccess(draft);
    const std::optional<DoorResult> door = co_await ui::guarded(&m_screen, std::move(issuing));
    // Without a door result there is nothing to show, and the desk is not loaded again.
    if (!screen || !door)
        co_return;
    co_await screen->load();
    if (screen)
        showDoorResult(afterIssue(*door), *door, booking.guestName);
}

void DeskActions::sendKey(const Reservation &reservation)
{
    startDetached(runSendKey(reservation));
}

QCoro::Task<> DeskActions::runSendKey(Reservation booking)
{
    QPointer<HotelScreen> screen(&m_screen);
    ui::DialogRun<SendKeyDialog> dialog(new SendKeyDialog(&m_screen, hotel(), booking));
    const std::optional<int> result = co_await dialog.run();
    // The dialog's own result() is an optional door result here, not the accept code; accepting is
    // not enough, it must also hold a value before it is read below.
    if (!screen || !dialog.get() || result != QDialog::Accepted || !dialog->result())
        co_return;
    const DoorResult door = *dialog->result();
    co_await screen->load();
    if (screen)
        showDoorResult(afterIssue(door), door, booking.guestName);
}

void DeskActions::doorEvents(const Reservation &reservation)
{
    // The assigned room's own id comes first; the booking's bare roomId serves only when no room
    // is attached. An empty id counts as no room.
    const std::optional<QString> roomId = reservation.room ? std::optional(reservation.room->id) : reservation.roomId;
    if (!roomId || roomId->isEmpty()) {
        showErrorSnackBar(&m_screen, deskText("No room assigned."));
        return;
    }
    const QString title = deskText("Room %1").arg(reservation.room ? reservation.room->number : QString());
    auto *dialog = new DoorEventsDialog(&m_screen, hotel(), *roomId, title);
    // Only shows events, so no load follows when the dialog closes.
    startDetached(ui::showDialog(dialog));
}

void DeskActions::showDoorResult(DoorShow show, const DoorResult &door, const QString &guestName)
{
    switch (show) {
    case DoorShow::nothing:
        return;
    case DoorShow::access:
        startDetached(ui::showDialog(new DoorAccessDialog(&m_screen, door, guestName)));
        return;
    case DoorShow::failed:
        // Stays for six seconds because the message is long and tells the clerk where to try
        // again.
        SnackBar::show(&m_screen,
                       deskText("Checked in, but the door code failed: %1. Retry from the booking.")
                           .arg(door.error.value_or(QString())),
                       SnackBar::defaultBackground, std::chrono::seconds(6));
        return;
    case DoorShow::skippedNote:
        SnackBar::show(&m_screen, deskText("No door PIN was issued: %1.").arg(door.skipped.value_or(QString())));
        return;
    }
}

} // namespace tandivo::hotel
