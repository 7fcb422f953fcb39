#pragma once

// The payment dialog's own parts, shared by the files that build it: one
// tender line's widgets, and amounts as the dialog shows them.

#include "core/format.h"
#include "features/pos/checkout/payment_dialog.h"

#include <QString>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace tandivo::pos {

struct PaymentDialog::Line
{
    QString method;
    std::optional<QString> voucherCode; // the voucher this line pays with
    QWidget *row = nullptr;
    QComboBox *methods = nullptr;
    QLineEdit *amount = nullptr;
    QLabel *cap = nullptr;
    QToolButton *remove = nullptr;
};

// "GHS 12.50": the dialog's amounts read "GHS" whatever the currency.
inline QString paymentMoney(double amount)
{
    return QStringLiteral("GHS ") + format::fixed(amount, 2);
}

} // namespace tandivo::pos
