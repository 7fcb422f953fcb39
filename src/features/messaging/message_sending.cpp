#include "features/messaging/message_sending.h"

#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"
#include "features/messaging/whatsapp_link.h"
#include "platform/url_launcher.h"

namespace tandivo::messaging {

namespace {

using Kind = SendOutcome::Kind;

QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.friendlyMessage();
    } catch (const OfflineException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QCoro::Task<SendOutcome> outcomeOf(QCoro::Task<> sending, QString recipient)
{
    std::exception_ptr error;
    try {
        co_await std::move(sending);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        co_return SendOutcome{Kind::failed, recipient, failureText(error)};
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
        return QStringLiteral("Could not open WhatsApp.");
    } catch (const std::exception &e) {
        return QStringLiteral("Could not open WhatsApp: ") + QString::fromUtf8(e.what());
    }
}

} // namespace tandivo::messaging
