/*
 * Asks for the amount and method of a payment against a balance, using the shared dialog frame for
 * the title, the buttons and the closing. The constructor fills the frame's body and registers
 * check() as the test run on confirming. check() either shows the error and refuses, or stores
 * m_answer and lets the dialog go on. askPayment() waits for the dialog and unwraps the stored
 * answer.
 */
#include "features/sales/payments/balance_payment_dialog.h"

#include "features/sales/document/document_actions.h"

#include "core/format.h"
#include "shared/ui/combo.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::sales {

BalancePaymentDialog::BalancePaymentDialog(QWidget *parent, PaymentQuestion question)
    : DialogFrame(parent, {.objectName = QStringLiteral("paymentDialog"),
                           .title = question.title,
                           .width = ui::DialogWidth::narrow,
                           .titleName = QStringLiteral("paymentTitle")}),
      m_question(std::move(question)), m_amount(new QLineEdit(this)),
      m_method(ui::comboBox(QStringLiteral("paymentMethod"), ui::ComboWidth::full, this)),
      m_error(ui::wrappedLabel(QString(), ui::TextRole::error, this, QStringLiteral("paymentAmountError")))
{
    QVBoxLayout *column = body();
    column->setSpacing(8);
    if (!m_question.balanceLine.isEmpty())
        column->addWidget(
            ui::label(m_question.balanceLine, ui::TextRole::body, this, QStringLiteral("paymentBalance")));

    column->addWidget(ui::label(tr("Amount"), ui::TextRole::label, this));
    m_amount->setObjectName(QStringLiteral("paymentAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Set before the textChanged connection below, so filling in the balance does not run that
    // handler. A balance of 75 appears as "75.00", selected and ready to be typed over.
    m_amount->setText(format::fixed(m_question.balance, 2));
    column->addWidget(m_amount);
    m_error->hide();
    column->addWidget(m_error);
    // The user is mending the amount: the old error no longer applies.
    connect(m_amount, &QLineEdit::textChanged, this, [this] {
        ui::setInvalid(m_amount, false);
        ui::showText(m_error, std::nullopt);
    });

    column->addWidget(ui::label(tr("Method"), ui::TextRole::label, this));
    // Each label is paired with a fixed code, and check() reads the code, so the answer does not
    // depend on the language. Cash comes first and is therefore the starting choice.
    m_method->addItem(tr("Cash"), QStringLiteral("cash"));
    m_method->addItem(tr("Card"), QStringLiteral("card"));
    m_method->addItem(tr("Mobile Money"), QStringLiteral("mobile_money"));
    m_method->addItem(tr("Bank Transfer"), QStringLiteral("bank"));
    column->addWidget(m_method);

    // Enter in the amount confirms, as the default button.
    addDismissButton(QStringLiteral("paymentCancel"), tr("Cancel"));
    addConfirmButton(QStringLiteral("paymentConfirm"), m_question.confirmLabel);
    // The frame's confirm button knows nothing of amounts; this check ties it to them. It captures
    // this, which is fine as the frame is part of the same object.
    setConfirmCheck([this] { return check(); });
    m_amount->setFocus();
    m_amount->selectAll();
}

// Has a side effect beyond its result: on true, m_answer holds the payment. On false, m_answer is
// left as it was and the error is shown under the field.
bool BalancePaymentDialog::check()
{
    // The limit is the exact balance, not the two-decimal text shown in the field. The question's
    // tooMuch wording is passed along with it.
    const std::optional<QString> error =
        paymentAmountError(m_amount->text(), m_question.balance, m_question.tooMuch);
    ui::setInvalid(m_amount, error.has_value());
    ui::showText(m_error, error);
    if (error)
        return false;
    // An empty code, as when no item is selected, becomes "cash", so the answer always names a
    // method.
    const QString method = m_method->currentData().toString();
    m_answer = PaymentAnswer{.amount = paymentAmountOf(m_amount->text()),
                             .method = method.isEmpty() ? QStringLiteral("cash") : method};
    return true;
}

QCoro::Task<std::optional<PaymentAnswer>> askPayment(QWidget *parent, PaymentQuestion question)
{
    // Accepted only through confirm(), which sets the answer.
    std::function<std::optional<PaymentAnswer>(const BalancePaymentDialog &)> answerOf = &BalancePaymentDialog::answer;
    // The question is moved into the dialog, which keeps it as a member; check() needs it for as
    // long as the dialog is open.
    QCoro::Task<std::optional<std::optional<PaymentAnswer>>> asking =
        ui::askDialog(new BalancePaymentDialog(parent, std::move(question)), std::move(answerOf));
    const std::optional<std::optional<PaymentAnswer>> answer = co_await std::move(asking);
    // An unanswered dialog and an unset answer both come out as nullopt, so callers have one case
    // to handle.
    co_return answer ? *answer : std::nullopt;
}

} // namespace tandivo::sales
