#include "features/messaging/email_dialog.h"

#include "core/async.h"
#include "features/messaging/message_sending.h"
#include "features/messaging/send_dialog_parts.h"
#include "services/messaging/email_body.h"
#include "services/messaging/messaging_service.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::messaging {

EmailDialog::EmailDialog(QWidget *context, MessagingService &service, const QString &to, const QString &html,
                         const QString &subject, const QString &text)
    : QDialog(context), m_context(context), m_service(service), m_html(html), m_text(text)
{
    setObjectName(QStringLiteral("emailDialog"));
    setWindowTitle(tr("Send by Email"));
    fitSendDialog(this, context);

    m_to = new ui::FormField(QStringLiteral("to"), tr("To (email)"), this);
    m_to->edit()->setText(to);
    m_to->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_subject = new ui::FormField(QStringLiteral("subject"), tr("Subject"), this);
    m_subject->edit()->setText(subject);
    m_note = new ui::FormField(messageEdit(3), QStringLiteral("note"),
                               tr("Message (optional, appears above the document)"), this);

    auto *cancel = ui::button(ui::ButtonRole::text, QStringLiteral("cancel"), tr("Cancel"), this);
    m_send = new ui::BusyButton(QStringLiteral("send"), tr("Send"), this);
    cancel->setAutoDefault(false);
    m_send->setAutoDefault(false);
    m_send->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_send, &QPushButton::clicked, this, [this] { startDetached(send()); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    column->addWidget(ui::label(tr("Send by Email"), ui::TextRole::title, this));
    column->addWidget(m_to);
    column->addWidget(m_subject);
    column->addWidget(m_note);
    column->addWidget(ui::wrappedLabel(tr("The document is attached in the email body."),
                                       ui::TextRole::helper, this, QStringLiteral("attachedNote")));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_send);
    column->addLayout(buttons);
}

QCoro::Task<> EmailDialog::send()
{
    if (m_send->isBusy())
        co_return;
    EmailMessage message = composeEmail(m_to->value(), m_subject->value(), m_note->value(), m_html, m_text);
    if (message.to.isEmpty()) {
        // Only an empty address is refused here; the service judges the rest.
        const QString needed = tr("Enter a recipient email.");
        m_to->setError(needed);
        m_to->edit()->setFocus();
        showSendError(m_context, needed);
        co_return;
    }
    m_to->setError(std::nullopt);
    QPointer<EmailDialog> self(this);
    // Cancelling does not call the e-mail back: the caller's window still says how it went.
    const QPointer<QWidget> context = m_context;
    setBusy(true);
    QCoro::Task<SendOutcome> sending = sendEmail(m_service, std::move(message));
    const SendOutcome out = co_await std::move(sending);
    if (self)
        setBusy(false);
    if (out.kind == SendOutcome::Kind::sent) {
        showSent(context, tr("Email sent to %1").arg(out.recipient));
        if (self)
            accept();
        co_return;
    }
    showSendError(context, tr("Email: %1").arg(out.error));
}

void EmailDialog::setBusy(bool busy)
{
    m_send->setBusy(busy);
    m_to->setEnabled(!busy);
    m_subject->setEnabled(!busy);
    m_note->setEnabled(!busy);
}

} // namespace tandivo::messaging
