#pragma once

// Paying a supplier: one bill ("Pay · PUR-0001": the balance, the amount,
// at most the balance plus 0.001, and the method), sent as
// "supplier_payment" or queued when nothing answers; or an amount spread
// over the supplier's bills oldest first ("Pay <supplier>"), never more than
// is owed, sent straight. Each is sent from its dialog: a refusal shows in
// the red snack bar and the dialog stays with what was typed; pressing
// "Pay" again with the same figures is the same action under the same
// client UUID.
//
// Object names: "billPaymentDialog", "billBalance", "payAmount",
// "payMethod", "cancelPay", "confirmPay"; "settleDialog", "settleNote",
// "settleAmount", "payEverything", "settleMethod", "cancelSettle",
// "confirmSettle".

#include "services/purchasing/purchase_record.h"
#include "services/purchasing/supplier_payments.h"
#include "services/sync/action_key.h"
#include "services/sync/submitted.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

#include <optional>

class QComboBox;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class FormField;
}

namespace tandivo::purchasing {

class BillPaymentDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    BillPaymentDialog(QWidget *parent, AppScope &scope, PurchaseRecord bill);

    std::optional<Submitted> outcome() const { return m_outcome; }

private:
    QCoro::Task<> pay();

    AppScope &m_scope;
    PurchaseRecord m_bill;
    double m_balance;
    ui::FormField *m_amount;
    QComboBox *m_method;
    ActionKey m_key;
    std::optional<Submitted> m_outcome;
};

class SettleDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `key` outlives the dialog: the same settlement confirmed again after a
    // lost answer, also from a new dialog, carries the same UUID.
    // Over the bills of `owed`'s currency, its credit used first.
    SettleDialog(QWidget *parent, AppScope &scope, ActionKey key, QString supplierId, const QString &supplierName,
                 OwedInOne owed);

    // The snack bar's text once it went.
    const std::optional<QString> &message() const { return m_message; }

private:
    QCoro::Task<> settle();

    AppScope &m_scope;
    QString m_supplierId;
    OwedInOne m_owed;
    ui::FormField *m_amount;
    QComboBox *m_method;
    ActionKey m_key;
    std::optional<QString> m_message;
};

} // namespace tandivo::purchasing
