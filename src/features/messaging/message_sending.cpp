/*
 * Carries out a send or a hand-over to WhatsApp and gives the result back as a value the dialogs
 * can show. Both send functions trim the recipient, end early when nothing is left, and pass the
 * service's task to one helper that turns a thrown error into a failed outcome. Opening WhatsApp
 * is not awaited and answers with an error text, or none on success.
 */
#include "features/messaging/message_sending.h"

#include "core/outcome.h"
#include "platform/url_launcher.h"
#include "services/messaging/whatsapp_link.h"
#include "shared/ui/user_message.h"

#include <QObject>

namespace tandivo::messaging {

namespace {

using Kind = SendOutcome::Kind;

QCoro::Task<SendOutcome> sendingOutcome(QCoro::Task<> sending, QString recipient)
{
    QCoro::Task<Outcome<void>> awaited = outcomeOf(std::move(sending));
    const Outcome<void> sent = co_await std::move(awaited);
    if (!sent)
        co_return SendOutcome{Kind::failed, recipient, ui::userMessage(sent.error)};
    co_return SendOutcome{Kind::sent, recipient, QString()};
}

} // namespace

QCoro::Task<SendOutcome> sendWhatsApp(MessagingService &service, QString to, QString message)
{
    const QString recipient = to.trimmed();
    if (recipient.isEmpty())
        co_return SendOutcome{Kind::noRecipient, recipient, QString()};
    QCoro::Task<SendOutcome> sent = sendingOutcome(service.sendWhatsApp(recipient, message), recipient);
    co_return co_await std::move(sent);
}

QCoro::Task<SendOutcome> sendEmail(MessagingService &service, EmailMessage message)
{
    message.to = message.to.trimmed();
    if (message.to.isEmpty())
        co_return SendOutcome{Kind::noRecipient, message.to, QString()};
    // Copied out before the message is moved into the service call, because message.to cannot be
    // relied on afterwards.
    const QString recipient = message.to;
    QCoro::Task<SendOutcome> sent = sendingOutcome(service.sendEmail(std::move(message)), recipient);
    co_return co_await std::move(sent);
}

std::optional<QString> openWhatsApp(platform::UrlLauncher &launcher, const QString &chatHost,
                                    const QString &phone, const QString &message)
{
    // A throw and a plain refusal end differently: the first shows the reason, the second, where
    // open() returned false, has none to show.
    bool opened = false;
    if (const std::exception_ptr failed = failureOf([&] {
            opened = launcher.open(whatsappLink(chatHost, phone, message), platform::UrlLauncher::Mode::External);
        }))
        return QObject::tr("Could not open WhatsApp: %1").arg(ui::userMessage(failed));
    if (opened)
        return std::nullopt;
    return QObject::tr("Could not open WhatsApp.");
}

} // namespace tandivo::messaging
