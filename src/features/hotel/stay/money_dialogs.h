#pragma once

// The stay's money dialogs. Each sends while it stays open (busy button),
// closes when the service took it, and keeps what was typed with the reason
// when it was refused or went unanswered; a retry goes under the same client
// UUID (the caller's ActionKey), so money moves once. An amount that cannot
// be read blocks the dialog with a message under its field.
//
// "Record payment": above 0, and not above the balance shown (another desk
// may have taken money since: the service checks again).
// "Add charge to stay": a description and an amount other than 0; below 0 it
// is a credit to the guest, asked first.
// "Check out <guest>": the figures, a last payment (0 or more, not above the
// balance shown) and whether the guest may leave owing money.

#include "services/hotel/hotel_service.h"
#include "services/hotel/reservation.h"
#include "services/sync/action_key.h"
#include "shared/ui/dialog_frame.h"

#include <optional>

class QCheckBox;

namespace tandivo {
namespace ui {
class FormField;
class MoneyField;
} // namespace ui
} // namespace tandivo

namespace tandivo::hotel {

class PaymentDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    PaymentDialog(QWidget *parent, HotelService hotel, Reservation booking, QString currency, ActionKey key);

private:
    std::optional<double> readAmount();
    QCoro::Task<> pay();

    HotelService m_hotel;
    const Reservation m_booking;
    const QString m_currency;
    ActionKey m_key;
    ui::MoneyField *m_amount;
    ui::FormField *m_amountField;
    double m_typed = 0;
};

class ChargeDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    ChargeDialog(QWidget *parent, HotelService hotel, Reservation booking, QString currency, ActionKey key);

private:
    bool readCharge();
    QCoro::Task<> askCredit(double amount);
    QCoro::Task<> charge();

    HotelService m_hotel;
    const Reservation m_booking;
    const QString m_currency;
    ActionKey m_key;
    ui::FormField *m_description;
    ui::MoneyField *m_amount;
    ui::FormField *m_amountField;
    QString m_typedDescription;
    double m_typed = 0;
    // The credit the user agreed to give; asked again when the amount changes.
    std::optional<double> m_creditAgreed;
    bool m_asking = false;
};

class CheckOutDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    CheckOutDialog(QWidget *parent, HotelService hotel, Reservation booking, QString currency, ActionKey key);

private:
    std::optional<double> readPayment();
    QCoro::Task<> checkOut();

    HotelService m_hotel;
    const Reservation m_booking;
    const QString m_currency;
    ActionKey m_key;
    ui::MoneyField *m_payment;
    ui::FormField *m_paymentField;
    QCheckBox *m_credit;
    double m_typed = 0;
};

} // namespace tandivo::hotel
