/*
 * Builds two payment dialogs on a common frame, one for a single bill and one for an amount spread
 * over several. In both, the confirm check validates the typed text and marks the field, and the
 * confirm action sends the payment through a service and waits for the answer. The result is
 * stored only after the service has answered without an error, so an empty outcome or message
 * tells the caller that nothing is known to have gone through. Each dialog keeps one action key
 * for its whole life and uses it for every attempt.
 */
#include "features/purchasing/suppliers/payment_dialogs.h"

#include "core/format.h"
#include "services/purchasing/payment_methods.h"
#include "services/purchasing/purchasing_service.h"
#include "services/purchasing/supplier_payments.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tandivo::purchasing {

namespace {

// Fills a box whose items show a label and carry the method's code as data; the code is what gets
// sent. Settling uses its own order of methods.
QComboBox *methodBox(const QString &name, QWidget *parent, bool settleOrder)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    if (settleOrder) {
        // Each code in settleMethodOrder must be one that paymentMethod can find, as the result is
        // dereferenced at once.
        for (QStringView code : settleMethodOrder)
            box->addItem(paymentMethod(code)->label(), code.toString());
    } else {
        for (const PaymentMethod &m : paymentMethods)
            box->addItem(m.label(), m.code());
    }
    return box;
}

} // namespace

// The base class is initialised first, so the title reads the purchase number before the bill is
// moved into m_bill. The balance is then taken from m_bill, which therefore has to stay declared
// before m_balance.
BillPaymentDialog::BillPaymentDialog(QWidget *parent, AppScope &scope, PurchaseRecord bill)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("billPaymentDialog"),
                               .title = tr("Pay · %1").arg(bill.purchaseNo),
                               .width = ui::DialogWidth::narrow}),
      m_scope(scope), m_bill(std::move(bill)), m_balance(m_bill.billBalance()),
      m_amount(new ui::FormField(QStringLiteral("payAmount"), tr("Amount"), this)),
      m_method(methodBox(QStringLiteral("payMethod"), this, false))
{
    // A bill is paid in its own currency.
    const QString currency = billCurrency(m_bill, m_scope.settings().settings().currency);
    body()->addWidget(ui::label(tr("Balance: %1").arg(format::money(currency, m_balance)), ui::TextRole::body,
                                this, QStringLiteral("billBalance")));
    m_amount->setLabel(tr("Amount (%1)").arg(currency));
    m_amount->edit()->setText(format::fixed(m_balance));
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    body()->addWidget(m_amount);
    body()->addWidget(new ui::FormField(m_method, QStringLiteral("payMethod"), tr("Method"), this));
    addDismissButton(QStringLiteral("cancelPay"), tr("Cancel"));
    addConfirmButton(QStringLiteral("confirmPay"), tr("Pay"));
    // The problem is passed on even when there is none, so the field is told about the result of
    // each attempt. Returning false keeps the action from being started.
    setConfirmCheck([this] {
        const std::optional<QString> problem = billAmountProblem(m_amount->edit()->text(), m_balance);
        m_amount->setError(problem);
        return !problem;
    });
    setConfirmAction([this] { return pay(); }, ui::OnFailure::snackBar());
    // The suggested amount is selected, so typing replaces it, while confirming at once pays the
    // full balance.
    m_amount->edit()->setFocus();
    m_amount->edit()->selectAll();
}

// Sends what the dialog holds at the moment of confirming. The dialog may be gone when the answer
// comes, so the outcome is stored only through the guarded pointer.
QCoro::Task<> BillPaymentDialog::pay()
{
    QPointer<BillPaymentDialog> self(this);
    // The bill is copied, not moved: after a refusal the dialog stays open and this may run again
    // with the same bill.
    BillPayment payment{.bill = m_bill,
                        .amount = typedAmount(m_amount->edit()->text()),
                        .method = m_method->currentData().toString()};
    PurchasingService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<Submitted> sending = service.payBill(std::move(payment), m_key);
    const Submitted how = co_await std::move(sending);
    if (self)
        m_outcome = how;
}

SettleDialog::SettleDialog(QWidget *parent, AppScope &scope, ActionKey key, QString supplierId,
                           const QString &supplierName, OwedInOne owed)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("settleDialog"),
                               .title = tr("Pay %1").arg(format::isolated(supplierName))}),
      m_scope(scope), m_supplierId(std::move(supplierId)), m_owed(std::move(owed)),
      m_amount(new ui::FormField(QStringLiteral("settleAmount"), tr("Amount"), this)),
      m_method(methodBox(QStringLiteral("settleMethod"), this, true)), m_key(std::move(key))
{
    const QString currency = m_owed.currency;
    // The note gives the total owed, whereas the field, the "Pay everything" button and the check
    // go by payable(). Sentences about credit and left-out bills are added only when they apply.
    QString note = tr("%1 owed across %2 bill(s). What you pay is applied to the oldest first, "
                      "so a part-payment settles the longest-standing bill.")
                       .arg(format::money(currency, m_owed.total))
                       .arg(m_owed.bills);
    if (m_owed.creditUsed() > 0.005)
        note += u' ' + tr("%1 of the supplier's credit is used first.").arg(format::money(currency, m_owed.creditUsed()));
    if (const QString leftOut = leftOutText(m_owed); !leftOut.isEmpty())
        note += u' ' + tr("%1: pay those bills one by one.").arg(leftOut);
    body()->addWidget(ui::wrappedLabel(note, ui::TextRole::helper, this, QStringLiteral("settleNote")));
    m_amount->setLabel(tr("Amount (%1)").arg(currency));
    m_amount->edit()->setText(format::fixed(m_owed.payable()));
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    body()->addWidget(m_amount);
    QPushButton *everything = ui::button(ui::ButtonRole::text, QStringLiteral("payEverything"),
                                         tr("Pay everything (%1)").arg(format::money(currency, m_owed.payable())), this);
    // This only puts the full amount back into the field. Nothing is sent until the dialog is
    // confirmed.
    connect(everything, &QPushButton::clicked, this,
            [this] { m_amount->edit()->setText(format::fixed(m_owed.payable())); });
    body()->addWidget(everything, 0, Qt::AlignLeft);
    body()->addWidget(new ui::FormField(m_method, QStringLiteral("settleMethod"), tr("Method"), this));
    addDismissButton(QStringLiteral("cancelSettle"), tr("Cancel"));
    addConfirmButton(QStringLiteral("confirmSettle"), tr("Pay"));
    // The currency is captured by value, since the local variable ends with the constructor while
    // the check runs later.
    setConfirmCheck([this, currency] {
        const std::optional<QString> problem =
            settleProblem(m_amount->edit()->text(), m_owed.payable(), currency, m_owed.creditUsed());
        m_amount->setError(problem);
        return !problem;
    });
    setConfirmAction([this] { return settle(); }, ui::OnFailure::snackBar());
    ui::tellKeptOnClose(this, m_key);
    m_amount->edit()->setFocus();
    m_amount->edit()->selectAll();
}

QCoro::Task<> SettleDialog::settle()
{
    QPointer<SettleDialog> self(this);
    // The currency and the amount are fixed before the wait and used again for the message, so it
    // speaks of what was sent even if the field has changed since.
    const QString currency = m_owed.currency;
    const double amount = typedAmount(m_amount->edit()->text());
    Settlement settlement{.supplierId = m_supplierId,
                          .amount = amount,
                          .method = m_method->currentData().toString(),
                          .currency = currency};
    PurchasingService service(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<Settled> sending = service.settle(std::move(settlement), m_key);
    const Settled settled = co_await std::move(sending);
    if (!self)
        co_return;
    // The page takes an empty message to mean that there is nothing to announce, and then skips
    // its reload too.
    m_message = settleMessage(currency, amount, settled);
}

} // namespace tandivo::purchasing
