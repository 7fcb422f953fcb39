#pragma once

// "New booking": the guest, the room type with its nightly rate, the days
// (nights are local calendar days, at least one), the rooms free for them
// as the service counts them, the rate, the source, a deposit and a payment
// made now, and the total. "Book" sends while the dialog stays open, under
// the client UUID of the dialog's ActionKey, so a retry after a lost answer
// books once; a refusal keeps everything typed with its reason. A rate,
// deposit or payment that cannot be read, a negative one, or more paid than
// the total blocks "Book" with a message under its field.

#include "services/hotel/booking_draft.h"
#include "services/hotel/room_type.h"
#include "services/hotel/stay_dates.h"
#include "services/sync/action_key.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace tandivo {
class AppScope;
namespace ui {
class FormField;
class MoneyField;
} // namespace ui
} // namespace tandivo

namespace tandivo::hotel {

class BookingDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `types` is never empty.
    BookingDialog(QWidget *parent, AppScope &scope, QList<RoomType> types, QString currency);

    const StayDates &stay() const { return m_stay; }
    QString roomTypeId() const;
    // The availability shown; empty while none is.
    QString availabilityText() const;

    // Reads what was typed into a booking; none (with a message under each
    // field that stops it) when it cannot be booked.
    std::optional<BookingDraft> readDraft();

private:
    void chooseType();
    void showStay();
    void showTotal();
    QCoro::Task<> pickCheckIn();
    QCoro::Task<> pickCheckOut();
    QCoro::Task<> checkAvailability();
    QCoro::Task<> book();

    AppScope &m_scope;
    const QList<RoomType> m_types;
    const QString m_currency;
    StayDates m_stay;
    ActionKey m_bookKey;
    BookingDraft m_draft;
    ui::LoadSequence m_availabilityAsks;

    ui::FormField *m_guest;
    ui::FormField *m_phone;
    QComboBox *m_guests;
    ui::FormField *m_type;
    QComboBox *m_typeBox;
    QPushButton *m_checkIn;
    QPushButton *m_checkOut;
    QLabel *m_nights;
    QLabel *m_availability;
    ui::MoneyField *m_rate;
    ui::FormField *m_rateField;
    QComboBox *m_source;
    ui::MoneyField *m_deposit;
    ui::FormField *m_depositField;
    ui::MoneyField *m_paid;
    ui::FormField *m_paidField;
    QLabel *m_total;
};

} // namespace tandivo::hotel
