#pragma once

// Asking for the amount and method of a customer's payment against a
// balance. The amount starts as the whole balance; it must be a number above
// 0 and at most the balance (plus the tolerance). Opened with open(), awaited.
//
// Object names: "paymentDialog", "paymentAmount", "paymentMethod",
// "paymentAmountError", "paymentCancel", "paymentConfirm".

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tandivo::sales {

struct PaymentQuestion
{
    QString title;
    QString balanceLine; // shown above the amount when not empty
    QString confirmLabel;
    QString tooMuch; // the error for an amount above the balance
    double balance = 0;
};

struct PaymentAnswer
{
    double amount = 0;
    QString method; // "cash", "card", "mobile_money", "bank"
};

class BalancePaymentDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    BalancePaymentDialog(QWidget *parent, PaymentQuestion question);

    // The answer once accepted.
    std::optional<PaymentAnswer> answer() const { return m_answer; }

private:
    bool check();

    PaymentQuestion m_question;
    QLineEdit *m_amount;
    QComboBox *m_method;
    QLabel *m_error;
    std::optional<PaymentAnswer> m_answer;
};

// None when cancelled or closed, or when `parent` went away.
QCoro::Task<std::optional<PaymentAnswer>> askPayment(QWidget *parent, PaymentQuestion question);

} // namespace tandivo::sales
