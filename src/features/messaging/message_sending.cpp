#include "features/messaging/message_sending.h"

#include "platform/url_launcher.h"
#include "services/messaging/whatsapp_link.h"
#include "shared/ui/user_message.h"

#include <QObject>

namespace tandivo::messaging {

namespace {

using Kind = SendOutcome::Kind;

QCoro::Task<SendOutcome> outcomeOf(QCoro::Task<> sending, QString recipient)
{
    std::exception_ptr error;
    try {
        co_await std::move(sending);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return SendOutcome{Kind::failed, recipient, ui::userMessage(error)};
    co_return SendOutcome{Kind::sent, recipient, QString()};
}

} // namespace

QCoro::Task<SendOutcome> sendWhatsApp(MessagingService &service, QString to, QString message)
{
    const QString recipient = to.trimmed();
    if (recipient.isEmpty())
        co_return SendOutcome{Kind::noRecipient, recipient, QString()};
    QCoro::Task<SendOutcome> sent = outcomeOf(service.sendWhatsApp(recipient, message), recipient);
    co_return co_await std::move(sent);
}

QCoro::Task<SendOutcome> sendEmail(MessagingService &service, EmailMessage message)
{
    message.to = message.to.trimmed();
    if (message.to.isEmpty())
        co_return SendOutcome{Kind::noRecipient, message.to, QString()};
    const QString recipient = message.to;
    QCoro::Task<SendOutcome> sent = outcomeOf(service.sendEmail(std::move(message)), recipient);
    co_return co_await std::move(sent);
}

std::optional<QString> openWhatsApp(platform::UrlLauncher &launcher, const QString &chatHost,
                                    const QString &phone, const QString &message)
{
    try {
        if (launcher.open(whatsappLink(chatHost, phone, message), platform::UrlLauncher::Mode::External))
            return std::nullopt;
        return QObject::tr("Could not open WhatsApp.");
    } catch (...) {
        return QObject::tr("Could not open WhatsApp: %1").arg(ui::userMessage(std::current_exception()));
    }
}

} // namespace tandivo::messaging
