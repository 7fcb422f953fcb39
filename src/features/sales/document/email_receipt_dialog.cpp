/*
 * Builds a small dialog with one address field, prefilled from the caller, and wraps it in a
 * coroutine that yields the text typed. The field is found again by its object name, so the name
 * set in the constructor and the one looked up later must stay the same.
 */
#include "features/sales/document/email_receipt_dialog.h"

#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::sales {

EmailReceiptDialog::EmailReceiptDialog(QWidget *parent, const QString &orderNo, const QString &to)
    : DialogFrame(parent,
                  {.objectName = QStringLiteral("emailReceiptDialog"), .title = tr("Email %1").arg(orderNo)})
{
    body()->setSpacing(8);
    body()->addWidget(ui::label(tr("Send to"), ui::TextRole::label, this));
    auto *address = new QLineEdit(to, this);
    address->setObjectName(QStringLiteral("emailReceiptTo"));
    address->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    body()->addWidget(address);
    // Enter in the address sends, as the default button.
    addDismissButton(QStringLiteral("emailReceiptCancel"), tr("Cancel"));
    addConfirmButton(QStringLiteral("emailReceiptSend"), tr("Send"));
    address->setFocus();
}

QCoro::Task<std::optional<QString>> askReceiptAddress(QWidget *parent, QString orderNo, QString to)
{
    // Reads the field from the dialog when the answer is wanted. Sending with a blank field gives
    // an empty string, not none, so callers must check for both.
    std::function<QString(const EmailReceiptDialog &)> answerOf = [](const EmailReceiptDialog &d) {
        return d.findChild<QLineEdit *>(QStringLiteral("emailReceiptTo"))->text().trimmed();
    };
    QCoro::Task<std::optional<QString>> asking =
        ui::askDialog(new EmailReceiptDialog(parent, orderNo, to), std::move(answerOf));
    std::optional<QString> address = co_await std::move(asking);
    co_return address;
}

} // namespace tandivo::sales
