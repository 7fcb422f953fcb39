/*
 * Takes a payment, an extra charge or a check-out for one booking, each in a dialog built on
 * DialogFrame. The confirm check reads the fields, sets an error on a field it refuses and stores
 * the accepted amount; the confirm action then builds a draft from it and sends that to the hotel
 * service with the dialog's m_key. Payments are capped at the balance. A negative charge takes a
 * detour: the check refuses it at first, a question is asked, and a yes confirms again.
 */
#include "features/hotel/stay/money_dialogs.h"

#include "core/async.h"
#include "core/money.h"
#include "services/hotel/hotel_money.h"
#include "services/hotel/hotel_service.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/money_field.h"
#include "shared/ui/roles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace tandivo::hotel {

namespace {

// The balance as the sheet showed it: 0 once settled.
double balanceShown(const Reservation &booking)
{
    // This is the upper limit for payments. CheckOutDialog fills its field through the same
    // roundCents(), so the suggested amount does not exceed the limit by a fraction of a cent.
    return booking.owes() ? roundCents(booking.balance()) : 0.0;
}

} // namespace

PaymentDialog::PaymentDialog(QWidget *parent, HotelService hotel, Reservation booking, QString currency,
                             ActionKey key)
    : DialogFrame(parent, {.objectName = QStringLiteral("paymentDialog"),
                           .title = tr("Record payment"),
                           .width = ui::DialogWidth::narrow}),
      m_hotel(std::move(hotel)), m_booking(std::move(booking)), m_currency(std::move(currency)),
      m_key(std::move(key)), m_amount(new ui::MoneyField(QStringLiteral("paymentAmount")))
{
    m_amountField = new ui::FormField(m_amount, QStringLiteral("paymentAmount"), tr("Amount (%1)").arg(m_currency));
    m_amountField->setRequired(tr("Enter the amount paid."));
    body()->addWidget(m_amountField);
    addDismissButton(QStringLiteral("cancelPayment"), tr("Cancel"));
    addConfirmButton(QStringLiteral("savePayment"), tr("Save"));
    setConfirmCheck([this] {
        // m_typed is what pay() sends; the 0 stored on a refusal is not sent, because the check
        // fails too.
        const std::optional<double> amount = readAmount();
        m_typed = amount.value_or(0);
        return amount.has_value();
    });
    setConfirmAction([this] { return pay(); });
    ui::tellKeptOnClose(this, m_key);
    m_amount->setFocus(Qt::OtherFocusReason);
}

std::optional<double> PaymentDialog::readAmount()
{
    if (!m_amountField->validate())
        return std::nullopt;
    const double amount = m_amount->value().value_or(0);
    const double balance = balanceShown(m_booking);
    // With a balance of 80, 0 is refused as not above 0, 80.01 as more than the balance, and 80 is
    // returned. With a balance of 0, an amount above 0 gets the message that nothing is owed.
    if (amount <= 0)
        m_amountField->setError(tr("Enter an amount above 0."));
    else if (amount > balance)
        m_amountField->setError(balance > 0 ? tr("More than the balance of %1.").arg(hotelMoney(m_currency, balance))
                                            : tr("Nothing is owed on this booking."));
    else
        return amount;
    return std::nullopt;
}

QCoro::Task<> PaymentDialog::pay()
{
    const PaymentDraft draft{m_booking.id, m_typed};
    HotelService hotel = m_hotel;
    // Nothing of the dialog is used after the wait, so unlike askCredit() this needs no QPointer
    // to it.
    co_await hotel.pay(draft, m_key);
}

ChargeDialog::ChargeDialog(QWidget *parent, HotelService hotel, Reservation booking, QString currency,
                           ActionKey key)
    : DialogFrame(parent, {.objectName = QStringLiteral("chargeDialog"),
                           .title = tr("Add charge to stay"),
                           .width = ui::DialogWidth::narrow}),
      m_hotel(std::move(hotel)), m_booking(std::move(booking)), m_currency(std::move(currency)),
      m_key(std::move(key)),
      m_description(new ui::FormField(QStringLiteral("chargeDescription"), tr("Description"))),
      m_amount(new ui::MoneyField(QStringLiteral("chargeAmount")))
{
    m_description->setHint(tr("Room service, laundry…"));
    m_description->setRequired(tr("Enter what the charge is for."));
    body()->addWidget(m_description);
    // Below zero is a credit to the guest (a discount, a correction).
    m_amount->setAllowNegative(true);
    m_amountField = new ui::FormField(m_amount, QStringLiteral("chargeAmount"), tr("Amount (%1)").arg(m_currency));
    m_amountField->setRequired(tr("Enter the amount."));
    m_amountField->setHelper(tr("A minus amount is a credit to the guest."));
    body()->addWidget(m_amountField);
    addDismissButton(QStringLiteral("cancelCharge"), tr("Cancel"));
    addConfirmButton(QStringLiteral("addCharge"), tr("Add"));
    setConfirmCheck([this] { return readCharge(); });
    setConfirmAction([this] { return charge(); });
    ui::tellKeptOnClose(this, m_key);
    m_description->edit()->setFocus(Qt::OtherFocusReason);
}

bool ChargeDialog::readCharge()
{
    bool readable = m_description->validate();
    // validate() stands first so that it runs even when the description failed; both fields can
    // then show their errors at once.
    readable = m_amountField->validate() && readable;
    // While the credit question is open another confirm is refused, so that a second question
    // cannot open over it.
    if (!readable || m_asking)
        return false;
    const double amount = m_amount->value().value_or(0);
    if (amount == 0) {
        m_amountField->setError(tr("A charge cannot be 0."));
        return false;
    }
    m_typedDescription = m_description->value().trimmed();
    m_typed = amount;
    // An agreement holds for one amount. -20 starts the question and returns false; after a yes
    // m_creditAgreed is -20 and the repeated check passes. Changing the field to -30 asks again,
    // while a retry with -20 does not.
    if (amount < 0 && m_creditAgreed != amount) {
        startDetached(askCredit(amount));
        return false;
    }
    return true;
}

QCoro::Task<> ChargeDialog::askCredit(double amount)
{
    QPointer<ChargeDialog> self(this);
    m_asking = true;
    // The amount is negative here, so its sign is turned for the message: -20 is shown as 20
    // coming off.
    ui::Question question{.title = tr("Credit the guest?"),
                          .message = tr("%1 comes off the stay's total.").arg(hotelMoney(m_currency, -amount)),
                          .confirmLabel = tr("Credit"),
                          .cancelLabel = tr("Cancel")};
    const bool agreed = co_await ui::confirm(this, std::move(question));
    // The dialog may have been destroyed while the question was open; no member may be touched
    // then.
    if (!self)
        co_return;
    // Cleared before confirm() below, since readCharge() refuses while it is set, and also after a
    // no, so that the user can try again.
    m_asking = false;
    if (!agreed)
        co_return;
    m_creditAgreed = amount;
    confirm();
}

QCoro::Task<> ChargeDialog::charge()
{
    const ChargeDraft draft{m_booking.id, m_typedDescription, m_typed};
    HotelService hotel = m_hotel;
    co_await hotel.charge(draft, m_key);
}

CheckOutDialog::CheckOutDialog(QWidget *parent, HotelService hotel, Reservation booking, QString currency,
                               ActionKey key)
    : DialogFrame(parent, {.objectName = QStringLiteral("checkOutDialog"),
                           .title = tr("Check out %1").arg(booking.guestName),
                           .width = ui::DialogWidth::narrow}),
      m_hotel(std::move(hotel)), m_booking(std::move(booking)), m_currency(std::move(currency)),
      m_key(std::move(key)), m_payment(new ui::MoneyField(QStringLiteral("checkOutPayment"))),
      m_credit(new QCheckBox(tr("Allow check-out with unpaid balance"), this))
{
    body()->addWidget(ui::label(tr("Total %1 • Paid %2")
                                    .arg(hotelMoney(m_currency, m_booking.total),
                                         hotelMoney(m_currency, m_booking.amountPaid)),
                                ui::TextRole::body, this, QStringLiteral("checkOutFigures")));
    // owes() decides the wording here, whether a payment is filled in, and the limit in
    // balanceShown(), so the three agree.
    const bool settled = !m_booking.owes();
    QLabel *due = ui::label(settled ? tr("Fully paid")
                                    : tr("Balance due: %1").arg(hotelMoney(m_currency, m_booking.balance())),
                            settled ? ui::TextRole::success : ui::TextRole::error, this,
                            QStringLiteral("checkOutBalance"));
    ui::setEmphasis(due, true);
    body()->addWidget(due);
    m_paymentField =
        new ui::FormField(m_payment, QStringLiteral("checkOutPayment"), tr("Payment now (%1)").arg(m_currency));
    body()->addWidget(m_paymentField);
    // A settled stay (0.009 or less owed) starts with no payment.
    if (m_booking.owes())
        m_payment->setValue(roundCents(m_booking.balance()));
    m_credit->setObjectName(QStringLiteral("allowCredit"));
    body()->addWidget(m_credit);
    addDismissButton(QStringLiteral("cancelCheckOut"), tr("Cancel"));
    addConfirmButton(QStringLiteral("confirmCheckOut"), tr("Check out"));
    setConfirmCheck([this] {
        const std::optional<double> payment = readPayment();
        m_typed = payment.value_or(0);
        return payment.has_value();
    });
    setConfirmAction([this] { return checkOut(); });
    ui::tellKeptOnClose(this, m_key);
    m_payment->setFocus(Qt::OtherFocusReason);
}

std::optional<double> CheckOutDialog::readPayment()
{
    if (!m_paymentField->validate())
        return std::nullopt;
    // An empty field is no last payment.
    const double payment = m_payment->value().value_or(0);
    const double balance = balanceShown(m_booking);
    // With 150 owed, an empty field counts as 0 and passes, 150 passes and 150.01 is refused. A
    // part payment passes too: what stays unpaid is not judged here.
    if (payment > balance) {
        m_paymentField->setError(balance > 0 ? tr("More than the balance of %1.").arg(hotelMoney(m_currency, balance))
                                             : tr("Nothing is owed on this booking."));
        return std::nullopt;
    }
    return payment;
}

QCoro::Task<> CheckOutDialog::checkOut()
{
    // The check-box is read at this moment, not in the confirm check, and goes to the service with
    // the payment.
    const CheckOutDraft draft{m_booking.id, m_typed, m_credit->isChecked()};
    HotelService hotel = m_hotel;
    co_await hotel.checkOut(draft, m_key);
}

} // namespace tandivo::hotel
