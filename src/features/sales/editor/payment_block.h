#pragma once

// What is paid now, under the totals of an invoice or a lay-by: the amount
// ("Initial deposit (GHS)" for a lay-by, "Amount paid now (optional, GHS)"
// otherwise), how it was paid once the amount is above 0.001, and the
// balance that becomes the customer's debt. The field starts empty; its
// text reads as 0 when empty or unreadable.
//
// Object names: "amountPaid", "paymentMethod", "balance".

#include <QWidget>

class QComboBox;
class QLineEdit;
class QLabel;

namespace tandivo::ui {
class FormField;
class MoneyField;
} // namespace tandivo::ui

namespace tandivo::sales {

class PaymentBlock : public QWidget
{
    Q_OBJECT
public:
    PaymentBlock(bool layby, QWidget *parent = nullptr);

    // The caption's currency and the balance's total and amount paid.
    void showAmounts(const QString &currency, double total, double amountPaid, const QString &method);

    QLineEdit *amountEdit() const;

Q_SIGNALS:
    void amountChanged(double amount);
    void methodChanged(const QString &method);

private:
    bool m_layby;
    ui::MoneyField *m_amount;
    ui::FormField *m_field;
    QLabel *m_methodCaption;
    QComboBox *m_method;
    QLabel *m_balance;
};

} // namespace tandivo::sales
