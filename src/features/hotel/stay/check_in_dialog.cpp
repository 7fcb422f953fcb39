/*
 * Lets the user pick one free room and sends it with the booking's id to the hotel service. The
 * constructor builds a radio button per room and hands DialogFrame two callbacks: a check that a
 * room is chosen, and the action that runs checkIn(). The service's answer is then stored for
 * door() to return.
 */
#include "features/hotel/stay/check_in_dialog.h"

#include "features/hotel/stay/stay_rows.h"

#include "services/hotel/hotel_service.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tandivo::hotel {

// The title can read booking.guestName although booking is moved from below, because the base
// class is initialised before the members.
CheckInDialog::CheckInDialog(QWidget *parent, HotelService hotel, Reservation booking, QList<HotelRoom> free,
                             ActionKey key)
    : DialogFrame(parent, {.objectName = QStringLiteral("checkInDialog"),
                           .title = tr("Check in %1").arg(booking.guestName),
                           .width = ui::DialogWidth::narrow}),
      m_hotel(std::move(hotel)), m_booking(std::move(booking)), m_free(std::move(free)),
      m_key(std::move(key)), m_rooms(new QButtonGroup(this))
{
    const QString marked = markedRoomId(m_booking, m_free);
    for (int i = 0; i < m_free.size(); ++i) {
        const HotelRoom &room = m_free.at(i);
        auto *choice = new QRadioButton(tr("Room %1").arg(room.number), this);
        choice->setObjectName(QStringLiteral("room_%1").arg(room.id));
        choice->setChecked(room.id == marked);
        // The button's id is the room's index in m_free, which chosenRoomId() uses to find the
        // room again.
        m_rooms->addButton(choice, i);
        body()->addWidget(choice);
        QLabel *state = ui::label(freeRoomSubtitle(room), ui::TextRole::caption, this,
                                  QStringLiteral("roomState_%1").arg(room.id));
        state->setContentsMargins(26, 0, 0, 6);
        body()->addWidget(state);
    }
    addDismissButton(QStringLiteral("cancelCheckIn"), tr("Cancel"));
    addConfirmButton(QStringLiteral("confirmCheckIn"), tr("Check in"));
    setConfirmCheck([this] { return !chosenRoomId().isEmpty(); });
    setConfirmAction([this] { return checkIn(); });
    ui::tellKeptOnClose(this, m_key);
    if (QAbstractButton *first = m_rooms->checkedButton())
        first->setFocus(Qt::OtherFocusReason);
}

QString CheckInDialog::chosenRoomId() const
{
    const int at = m_rooms->checkedId();
    // checkedId() is -1 with nothing marked; the empty id that follows makes the confirm check
    // fail.
    return at >= 0 && at < m_free.size() ? m_free.at(at).id : QString();
}

QCoro::Task<> CheckInDialog::checkIn()
{
    const CheckInDraft draft{m_booking.id, chosenRoomId()};
    HotelService hotel = m_hotel;
    // The dialog may be destroyed during the wait, so the answer is stored only if it is still
    // there.
    QPointer<CheckInDialog> self(this);
    QCoro::Task<std::optional<DoorResult>> checking = hotel.checkIn(draft, m_key);
    std::optional<DoorResult> door = co_await std::move(checking);
    if (self)
        m_door = std::move(door);
}

} // namespace tandivo::hotel
