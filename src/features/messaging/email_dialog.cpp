/*
 * Asks for a recipient, a subject and a note, and sends a ready document by e-mail through the
 * messaging service. send() composes the message from the fields and the stored document, stops at
 * an empty recipient, and otherwise waits for the outcome. The dialog may be gone by then, so the
 * steps after the wait use local values and guarded pointers. Success closes the dialog, while a
 * failure leaves it open for another try.
 */
#include "features/messaging/email_dialog.h"

#include "core/async.h"
#include "features/messaging/message_sending.h"
#include "features/messaging/send_dialog_parts.h"
#include "services/messaging/email_body.h"
#include "services/messaging/messaging_service.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace tandivo::messaging {

EmailDialog::EmailDialog(QWidget *context, MessagingService &service, const QString &to, const QString &html,
                         const QString &subject, const QString &text)
    : DialogFrame(context, {.objectName = QStringLiteral("emailDialog"),
                            .title = tr("Send by Email"),
                            .width = ui::DialogWidth::wide}),
      m_context(context), m_service(service), m_html(html), m_text(text)
{

    m_to = new ui::FormField(QStringLiteral("to"), tr("To (email)"), this);
    m_to->edit()->setText(to);
    m_to->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_subject = new ui::FormField(QStringLiteral("subject"), tr("Subject"), this);
    m_subject->edit()->setText(subject);
    m_note = new ui::FormField(messageEdit(3), QStringLiteral("note"),
                               tr("Message (optional, appears above the document)"), this);

    body()->addWidget(m_to);
    body()->addWidget(m_subject);
    body()->addWidget(m_note);
    body()->addWidget(ui::wrappedLabel(tr("The document is attached in the email body."),
                                       ui::TextRole::helper, this, QStringLiteral("attachedNote")));
    // Cancelled while the e-mail goes out, the dialog closes at once.
    addDismissButton(QStringLiteral("cancel"), tr("Cancel"));
    setDismissWhileBusy(true);
    addConfirmButton(QStringLiteral("send"), tr("Send"));
    setConfirmHandler([this] { startDetached(send()); });
}

QCoro::Task<> EmailDialog::send()
{
    // Composed before the check, so the address tested is the one that would be sent. The fields
    // are not read again after the wait.
    EmailMessage message = composeEmail(m_to->value(), m_subject->value(), m_note->value(), m_html, m_text);
    if (message.to.isEmpty()) {
        // Only an empty address is refused here; the service judges the rest.
        const QString needed = tr("Enter a recipient email.");
        m_to->setError(needed);
        m_to->edit()->setFocus();
        showSendError(m_context, needed);
        co_return;
    }
    // Removes the mark an earlier attempt with an empty address may have left.
    m_to->setError(std::nullopt);
    QPointer<EmailDialog> self(this);
    // Cancelling does not call the e-mail back: the caller's window still says how it went.
    const QPointer<QWidget> context = m_context;
    setBusy(true);
    QCoro::Task<SendOutcome> sending = sendEmail(m_service, std::move(message));
    const SendOutcome out = co_await std::move(sending);
    // Only the dialog's own state depends on its still being there; the outcome is reported
    // through the local context either way.
    if (self)
        setBusy(false);
    if (out.kind == SendOutcome::Kind::sent) {
        showSent(context, tr("Email sent to %1").arg(out.recipient));
        if (self)
            accept();
        co_return;
    }
    // A dialog that is still open has its buttons back by now and keeps the fields as typed.
    showSendError(context, tr("Email: %1").arg(out.error));
}

} // namespace tandivo::messaging
