/*
 * Packs a WhatsApp text or an e-mail into a JSON object and posts it through the ApiClient. Both
 * senders go through postIgnoringAnswer, so they treat an unreadable answer alike. The client is
 * held by reference and must outlive the service and each send under way.
 */
#include "services/messaging/messaging_service.h"

#include "core/json.h"
#include "data/remote/api_client.h"

namespace tandivo {

namespace {

// A sent message needs no answer: an accepted request whose body is no JSON
// still went out.
QCoro::Task<> postIgnoringAnswer(ApiClient &api, QString path, boost::json::object body)
{
    // Only FormatError stops here: a refusal or a lost connection still reaches whoever awaits the
    // send.
    try {
        co_await api.post(std::move(path), std::move(body));
    } catch (const json::FormatError &) {
    }
}

} // namespace

MessagingService::MessagingService(ApiClient &api, Options options)
    : m_api(api), m_options(std::move(options))
{}

QCoro::Task<> MessagingService::sendWhatsApp(QString to, QString body)
{
    boost::json::object o{{"to", json::toJsonString(to)}, {"body", json::toJsonString(body)}};
    co_await postIgnoringAnswer(m_api, QStringLiteral("/messaging/whatsapp"), std::move(o));
}

QCoro::Task<> MessagingService::sendEmail(EmailMessage message)
{
    boost::json::object o{{"to", json::toJsonString(message.to)},
                          {"subject", json::toJsonString(message.subject)},
                          {"html", json::toJsonString(message.html)},
                          {"text", json::toJsonString(message.text)}};
    co_await postIgnoringAnswer(m_api, QStringLiteral("/messaging/email"), std::move(o));
}

} // namespace tandivo
