/*
 * Builds a small modal form for the address a receipt is emailed to, and wraps it in a coroutine
 * that yields the typed address. The constructor lays out the field and its two buttons, and both
 * Send and Enter in the field end in accept(). askReceiptAddress() then reads the field back from
 * the dialog by its object name, so the dialog keeps no answer of its own. Nothing here checks the
 * form of the address or sends mail.
 */
#include "features/sales/email_receipt_dialog.h"

#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::sales {

EmailReceiptDialog::EmailReceiptDialog(QWidget *parent, const QString &orderNo, const QString &to)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("emailReceiptDialog"));
    const QString title = tr("Email %1").arg(orderNo);
    setWindowTitle(title);
    setMinimumWidth(380);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(ui::wrappedLabel(title, ui::TextRole::title, this));
    column->addWidget(ui::label(tr("Send to"), ui::TextRole::label, this));
    auto *address = new QLineEdit(to, this);
    address->setObjectName(QStringLiteral("emailReceiptTo"));
    address->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(address);
    QPushButton *cancel =
        ui::button(ui::ButtonRole::text, QStringLiteral("emailReceiptCancel"), tr("Cancel"), this);
    QPushButton *send =
        ui::button(ui::ButtonRole::filled, QStringLiteral("emailReceiptSend"), tr("Send"), this);
    // Buttons in a QDialog are auto-default unless told otherwise, and a focused Cancel would then
    // take over Enter. Turning this off for both leaves Send as the one default.
    cancel->setAutoDefault(false);
    send->setAutoDefault(false);
    send->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(send, &QPushButton::clicked, this, &QDialog::accept);
    connect(address, &QLineEdit::returnPressed, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(send);
    column->addLayout(buttons);
    address->setFocus();
}

// The strings are taken by value because a coroutine's frame keeps its own copies, while
// references could dangle once it suspends.
QCoro::Task<std::optional<QString>> askReceiptAddress(QWidget *parent, QString orderNo, QString to)
{
    std::function<QString(const EmailReceiptDialog &)> answerOf = [](const EmailReceiptDialog &d) {
        // The name must match the one set in the constructor: findChild() returns null for an
        // unknown name, and the result is used unchecked. Spaces around the address are cut, so a
        // field of blanks gives an empty string, which is not the same as no answer.
        return d.findChild<QLineEdit *>(QStringLiteral("emailReceiptTo"))->text().trimmed();
    };
    QCoro::Task<std::optional<QString>> asking =
        ui::askDialog(new EmailReceiptDialog(parent, orderNo, to), std::move(answerOf));
    std::optional<QString> address = co_await std::move(asking);
    co_return address;
}

} // namespace tandivo::sales
