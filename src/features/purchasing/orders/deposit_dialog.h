#pragma once

// A deposit on an open purchase order: the amount (the order's balance to
// start with) and the method, sent straight from the dialog under the
// client UUID of that confirmed deposit, so a retry after a lost answer pays
// once. More than the order's balance is refused here; the money would be an
// advance the order cannot hold. A foreign order is paid in its own currency
// at its own rate; without a readable rate nothing is sent. A refusal shows
// in the red snack bar and the dialog stays with what was typed.
//
// Object names: "depositDialog", "depositNote", "depositAmount",
// "depositMethod", "cancelDeposit", "confirmDeposit".

#include "services/sync/action_key.h"
#include "services/purchasing/purchase_order.h"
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

// Why a typed deposit cannot go; none when it can.
std::optional<QString> depositProblem(const QString &typed, double balance, const QString &currency);

class DepositDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `key` outlives the dialog: the same deposit confirmed again from a new dialog keeps its UUID.
    DepositDialog(QWidget *parent, AppScope &scope, ActionKey key, PurchaseOrder order);

    // The amount paid, once it went.
    std::optional<double> paid() const { return m_paid; }

private:
    QCoro::Task<> pay();

    AppScope &m_scope;
    ActionKey m_key;
    PurchaseOrder m_order;
    ui::FormField *m_amount;
    QComboBox *m_method;
    std::optional<double> m_paid;
};

} // namespace tandivo::purchasing
