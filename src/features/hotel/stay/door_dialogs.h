#pragma once

// The door lock's dialogs at the front desk.
//
// "Room door access": what the lock issued for the guest: the door PIN, large,
// with a copy button, and/or the line that a smartphone key was sent. The PIN
// is shown here and on the booking sheet only, as plain text.
//
// "Send smartphone key": the guest's TTLock account (their phone number to
// start with); "Send" asks the service to issue the key while the dialog
// stays open, a refusal keeps it with the reason.
//
// "Door events — Room 101": the unlock records of the room's lock, read when
// it opens and on "Refresh"; a failed read shows inside it.

#include "services/hotel/door_access.h"
#include "services/hotel/hotel_service.h"
#include "services/hotel/reservation.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/load_sequence.h"

#include <optional>

class QLabel;
class QListView;
class QStackedWidget;
class QStandardItemModel;

namespace tandivo {
namespace ui {
class FormField;
}
} // namespace tandivo

namespace tandivo::hotel {

class DoorAccessDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    DoorAccessDialog(QWidget *parent, const DoorResult &door, const QString &guestName);
};

class SendKeyDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    SendKeyDialog(QWidget *parent, HotelService hotel, Reservation booking);

    // The service's answer once sent.
    const std::optional<DoorResult> &result() const { return m_result; }

private:
    QCoro::Task<> send();

    HotelService m_hotel;
    const Reservation m_booking;
    ui::FormField *m_account;
    QString m_typed;
    std::optional<DoorResult> m_result;
};

class DoorEventsDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `title`: "Room 101".
    DoorEventsDialog(QWidget *parent, HotelService hotel, QString roomId, const QString &title);

    QCoro::Task<> load();
    // The text shown in place of the list (a failure, the notice, "No unlock
    // events recorded yet."); empty while the list or the spinner shows.
    QString shownText() const;
    QStandardItemModel *records() const { return m_records; }

private:
    void showText(const QString &text, ui::TextRole role);

    HotelService m_hotel;
    const QString m_roomId;
    ui::LoadSequence m_loads;
    QStackedWidget *m_pages;
    QWidget *m_spinner;
    QLabel *m_text;
    QListView *m_list;
    QStandardItemModel *m_records;
    QPushButton *m_refresh;
};

} // namespace tandivo::hotel
