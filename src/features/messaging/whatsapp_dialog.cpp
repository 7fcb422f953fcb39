/*
 * Lets the user send a WhatsApp message through the service or open it in their own WhatsApp. Both
 * buttons first go through one recipient check, which either gives a trimmed number or marks the
 * field. A send runs as a detached coroutine that can outlive the dialog, so after each wait it
 * tests a guarded pointer before touching members. A failed send offers the same hand-over as the
 * second button, and the dialog accepts itself on success either way.
 */
#include "features/messaging/whatsapp_dialog.h"

#include "core/async.h"
#include "features/messaging/message_sending.h"
#include "features/messaging/send_dialog_parts.h"
#include "services/messaging/messaging_service.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::messaging {

WhatsAppDialog::WhatsAppDialog(QWidget *context, MessagingService &service, platform::UrlLauncher &launcher,
                               const QString &message, const QString &phone)
    : DialogFrame(context, {.objectName = QStringLiteral("whatsappDialog"),
                            .title = tr("Send by WhatsApp"),
                            .width = ui::DialogWidth::wide}),
      m_context(context), m_service(service), m_launcher(launcher)
{

    m_to = new ui::FormField(QStringLiteral("to"), tr("To (phone)"), this);
    m_to->edit()->setText(phone);
    m_to->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    QPlainTextEdit *text = messageEdit(6);
    text->setPlainText(message);
    m_message = new ui::FormField(text, QStringLiteral("message"), tr("Message"), this);

    body()->addWidget(m_to);
    body()->addWidget(m_message);

    // Cancelled while the message goes out, the dialog closes at once.
    addDismissButton(QStringLiteral("cancel"), tr("Cancel"));
    setDismissWhileBusy(true);
    m_open = addButton(ui::ButtonRole::outlined, QStringLiteral("openWhatsApp"), tr("Open WhatsApp"));
    connect(m_open, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> to = recipient())
            openWhatsApp(*to);
    });
    addConfirmButton(QStringLiteral("send"), tr("Send"));
    // The handler does not await the task, so it is detached; send() has to keep track of the
    // dialog's life itself.
    setConfirmHandler([this] { startDetached(send()); });
}

std::optional<QString> WhatsAppDialog::recipient()
{
    const QString to = m_to->value().trimmed();
    if (!to.isEmpty()) {
        // Clears what an earlier empty attempt left on the field.
        m_to->setError(std::nullopt);
        return to;
    }
    const QString needed = tr("Enter a recipient phone number.");
    m_to->setError(needed);
    m_to->edit()->setFocus();
    showSendError(m_context, needed);
    return std::nullopt;
}

QString WhatsAppDialog::message() const
{
    return m_message->value();
}

QCoro::Task<> WhatsAppDialog::send()
{
    const std::optional<QString> to = recipient();
    if (!to)
        co_return;
    // Taken before the wait: once the dialog is deleted, neither this nor its members may be used,
    // and this pointer turns null.
    QPointer<WhatsAppDialog> self(this);
    // Cancelling does not call the message back: the caller's window still says how it went.
    const QPointer<QWidget> context = m_context;
    setBusy(true);
    QCoro::Task<SendOutcome> sending = sendWhatsApp(m_service, *to, message());
    const SendOutcome out = co_await std::move(sending);
    if (self)
        setBusy(false);
    // Success is told through locals and the static tr(), so it works without the dialog; only
    // accept() needs it.
    if (out.kind == SendOutcome::Kind::sent) {
        showSent(context, tr("WhatsApp sent to %1").arg(out.recipient));
        if (self)
            accept();
        co_return;
    }
    if (!self) {
        // No dialog left to offer opening WhatsApp from.
        showSendError(context, tr("WhatsApp: %1").arg(out.error));
        co_return;
    }
    const ui::Question question{.title = tr("WhatsApp send failed"),
                                .message = out.error + QStringLiteral("\n\n") +
                                           tr("Open WhatsApp to send it manually instead?"),
                                .confirmLabel = tr("Open WhatsApp"),
                                .cancelLabel = tr("Close")};
    QCoro::Task<bool> asking = ui::confirm(this, question);
    const bool open = co_await std::move(asking);
    // The dialog may also have gone while the question was open, so it is tested again.
    if (!self || !open)
        co_return;
    // Uses the number the send was tried with, while the message is read again from the field.
    openWhatsApp(out.recipient);
}

void WhatsAppDialog::openWhatsApp(const QString &to)
{
    const std::optional<QString> failed =
        messaging::openWhatsApp(m_launcher, m_service.chatHost(), to, message());
    if (failed) {
        showSendError(m_context, *failed);
        return;
    }
    // Reached only when the launch gave no error; after a failure the dialog stays open for
    // another try.
    accept();
}

} // namespace tandivo::messaging
