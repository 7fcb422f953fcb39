/*
 * Takes an amount and a method for a deposit on a purchase order and pays it through the order
 * service. On confirming, the check first looks at the order's currency terms and then hands the
 * typed text to depositProblem; pay reads the same field again and sends the deposit with m_key.
 * The amount is recorded in m_paid once the service call has finished without throwing, so an
 * empty value means that no payment is known to have gone.
 */
#include "features/purchasing/orders/deposit_dialog.h"

#include "core/format.h"
#include "core/json_convert.h"
#include "services/purchasing/purchase_order_service.h"
#include "services/purchasing/purchase_record.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace tandivo::purchasing {

std::optional<QString> depositProblem(const QString &typed, double balance, const QString &currency)
{
    // Empty or unreadable text becomes 0 and so gets the same message as a typed zero.
    const double amount = json::parseDecimal(typed.trimmed().toStdString()).value_or(0);
    if (!(amount > 0))
        return QObject::tr("Enter an amount greater than zero.");
    // The 0.001 leaves room for rounding in the balance. With 120 owed, 120 passes and 120.01 is
    // refused; a negative balance counts as nothing owed.
    if (amount > std::max(0.0, balance) + 0.001)
        return QObject::tr("That is more than the %1 still owed on this order.").arg(format::money(currency, balance));
    return std::nullopt;
}

// The title can still read the order parameter because the base class is initialised before
// m_order takes the order over. The body has to use m_order.
DepositDialog::DepositDialog(QWidget *parent, AppScope &scope, ActionKey key, PurchaseOrder order)
    : ui::DialogFrame(parent, {.objectName = QStringLiteral("depositDialog"),
                               .title = tr("Pay %1").arg(order.supplierName.isEmpty()
                                                             ? tr("supplier")
                                                             : format::isolated(order.supplierName)),
                               .width = ui::DialogWidth::narrow}),
      m_scope(scope), m_key(std::move(key)), m_order(std::move(order)),
      m_amount(new ui::FormField(QStringLiteral("depositAmount"), tr("Amount"), this)), m_method(new QComboBox(this))
{
    // A foreign order is paid in its own currency, so the field says which.
    const QString business = m_scope.settings().settings().currency;
    if (m_order.isForeign(business))
        m_amount->setLabel(tr("Amount (%1)").arg(m_order.currencyCode(business)));
    body()->addWidget(ui::wrappedLabel(tr("Against %1. Paying before delivery is a deposit - it shows on the order so "
                                          "the money is never forgotten when the goods land.")
                                           .arg(m_order.purchaseNo),
                                       ui::TextRole::helper, this, QStringLiteral("depositNote")));
    // Starts at the full balance, or at zero when nothing is owed, which depositProblem then
    // refuses.
    m_amount->edit()->setText(quantityText(std::max(0.0, m_order.balance)));
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    body()->addWidget(m_amount);
    m_method->setObjectName(QStringLiteral("depositMethod"));
    m_method->addItems(depositMethods());
    body()->addWidget(new ui::FormField(m_method, QStringLiteral("depositMethod"), tr("Method"), this));
    addDismissButton(QStringLiteral("cancelDeposit"), tr("Cancel"));
    addConfirmButton(QStringLiteral("confirmDeposit"), tr("Pay"));
    // The business currency is read again on each check instead of being captured. A problem with
    // the order's terms stops the check before the amount is looked at, since no amount could put
    // it right; both kinds of message appear on the amount field.
    setConfirmCheck([this] {
        const QString business = m_scope.settings().settings().currency;
        if (const std::optional<QString> terms = m_order.termsProblem(business)) {
            m_amount->setError(terms);
            return false;
        }
        const std::optional<QString> problem =
            depositProblem(m_amount->edit()->text(), m_order.balance, m_order.currencyCode(business));
        m_amount->setError(problem);
        return !problem;
    });
    setConfirmAction([this] { return pay(); }, ui::OnFailure::snackBar());
    ui::tellKeptOnClose(this, m_key);
    m_amount->edit()->setFocus();
    // With the balance selected, typing a part payment replaces it at once.
    m_amount->edit()->selectAll();
}

QCoro::Task<> DepositDialog::pay()
{
    // The dialog may be destroyed while the payment is under way, so the pointer is tested before
    // any member is touched again.
    QPointer<DepositDialog> self(this);
    const double amount = json::parseDecimal(m_amount->edit()->text().trimmed().toStdString()).value_or(0);
    // Everything the payment needs is gathered before the wait, so what is typed afterwards does
    // not change it.
    Deposit deposit{.order = m_order,
                    .amount = amount,
                    .method = m_method->currentText(),
                    .businessCurrency = m_scope.settings().settings().currency};
    PurchaseOrderService orders(m_scope.api(), m_scope.syncEngine());
    QCoro::Task<> paying = orders.payDeposit(std::move(deposit), m_key);
    // A failure is thrown from here, which skips the rest and leaves m_paid empty.
    co_await std::move(paying);
    if (!self)
        co_return;
    m_paid = amount;
}

} // namespace tandivo::purchasing
