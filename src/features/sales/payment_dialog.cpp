/*
 * Asks for a payment's amount and method in a dialog and returns them through a coroutine. The
 * PaymentQuestion supplies the title, the balance and the wording, and the balance serves both as
 * the suggested amount and as the limit given to the check. confirm() is the gate: it stores
 * m_answer and accepts only when the amount has no error. askPayment() then reads that answer from
 * the dialog.
 */
#include "features/sales/payment_dialog.h"

#include "features/sales/document_actions.h"

#include "core/format.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::sales {

PaymentDialog::PaymentDialog(QWidget *parent, PaymentQuestion question)
    : QDialog(parent), m_question(std::move(question)), m_amount(new QLineEdit(this)),
      m_method(ui::comboBox(QStringLiteral("paymentMethod"), ui::ComboWidth::full, this)),
      m_error(ui::wrappedLabel(QString(), ui::TextRole::error, this, QStringLiteral("paymentAmountError")))
{
    setObjectName(QStringLiteral("paymentDialog"));
    setWindowTitle(m_question.title);
    setMinimumWidth(360);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(8);
    column->addWidget(
        ui::wrappedLabel(m_question.title, ui::TextRole::title, this, QStringLiteral("paymentTitle")));
    // The balance line is optional, and an empty one takes up no row.
    if (!m_question.balanceLine.isEmpty())
        column->addWidget(
            ui::label(m_question.balanceLine, ui::TextRole::body, this, QStringLiteral("paymentBalance")));

    column->addWidget(ui::label(tr("Amount"), ui::TextRole::label, this));
    m_amount->setObjectName(QStringLiteral("paymentAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The whole balance is offered with two decimals, so 120.5 appears as "120.50". It is selected
    // at the end of the constructor, and typing replaces it.
    m_amount->setText(format::fixed(m_question.balance, 2));
    column->addWidget(m_amount);
    m_error->hide();
    column->addWidget(m_error);

    column->addWidget(ui::label(tr("Method"), ui::TextRole::label, this));
    // The second argument is the code that goes into the answer, so translating the label does not
    // change what is passed on. The first item added to an empty combo box becomes current, which
    // makes cash the starting choice.
    m_method->addItem(tr("Cash"), QStringLiteral("cash"));
    m_method->addItem(tr("Card"), QStringLiteral("card"));
    m_method->addItem(tr("Mobile Money"), QStringLiteral("mobile_money"));
    m_method->addItem(tr("Bank Transfer"), QStringLiteral("bank"));
    column->addWidget(m_method);

    QPushButton *cancel =
        ui::button(ui::ButtonRole::text, QStringLiteral("paymentCancel"), tr("Cancel"), this);
    QPushButton *accept =
        ui::button(ui::ButtonRole::filled, QStringLiteral("paymentConfirm"), m_question.confirmLabel, this);
    // With auto-default off, focus on Cancel does not make it the default button, and accept keeps
    // that role.
    cancel->setAutoDefault(false);
    accept->setAutoDefault(false);
    accept->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Wired to confirm() and not to QDialog::accept(), which would close the dialog without a
    // check and without an answer.
    connect(accept, &QPushButton::clicked, this, &PaymentDialog::confirm);
    connect(m_amount, &QLineEdit::returnPressed, this, &PaymentDialog::confirm);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(accept);
    column->addSpacing(8);
    column->addLayout(buttons);
    m_amount->setFocus();
    m_amount->selectAll();
}

void PaymentDialog::confirm()
{
    const std::optional<QString> error =
        paymentAmountError(m_amount->text(), m_question.balance, m_question.tooMuch);
    // Both calls run on success as well, so a mark and message left by an earlier try are taken
    // away.
    ui::setInvalid(m_amount, error.has_value());
    ui::showText(m_error, error);
    if (error)
        return;
    // currentData() gives an empty string when no item is selected, and the answer then falls back
    // to cash.
    const QString method = m_method->currentData().toString();
    // The amount is read from the same text that has just passed the check, and it is stored
    // before accept() so that it is there when the dialog ends.
    m_answer = PaymentAnswer{.amount = paymentAmountOf(m_amount->text()),
                             .method = method.isEmpty() ? QStringLiteral("cash") : method};
    accept();
}

QCoro::Task<std::optional<PaymentAnswer>> askPayment(QWidget *parent, PaymentQuestion question)
{
    // Accepted only through confirm(), which sets the answer.
    std::function<std::optional<PaymentAnswer>(const PaymentDialog &)> answerOf = &PaymentDialog::answer;
    QCoro::Task<std::optional<std::optional<PaymentAnswer>>> asking =
        ui::askDialog(new PaymentDialog(parent, std::move(question)), std::move(answerOf));
    const std::optional<std::optional<PaymentAnswer>> answer = co_await std::move(asking);
    // There are two layers: the outer is empty when the dialog gave no answer, the inner is the
    // dialog's own m_answer. They are flattened, so a caller sees either a payment or nothing.
    co_return answer ? *answer : std::nullopt;
}

} // namespace tandivo::sales
