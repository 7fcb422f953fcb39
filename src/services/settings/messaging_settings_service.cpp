/*
 * Carries out the messaging tab's requests, leaving the JSON shapes to the settings types. Loading
 * goes through the uncached read, while the other calls go straight to the API client; a failure
 * reaches the awaiting caller as an exception.
 */
#include "services/settings/messaging_settings_service.h"

#include "services/settings/uncached_read.h"

#include "data/remote/api_client.h"

#include "core/json.h"

namespace tandivo {

namespace bj = boost::json;

QCoro::Task<MessagingSettings> MessagingSettingsService::load()
{
    // Held in a local so that the object taken from it stays alive while the settings are read.
    const bj::value answer = co_await readUncached(*m_api, QStringLiteral("/messaging/settings"));
    co_return MessagingSettings::fromJson(json::asObject(answer, "the messaging settings"));
}

QCoro::Task<> MessagingSettingsService::save(bj::object body)
{
    co_await m_api->put(QStringLiteral("/messaging/settings"), std::move(body));
}

QCoro::Task<> MessagingSettingsService::sendTestEmail(QString to)
{
    QString path = QStringLiteral("/messaging/email");
    bj::object body = testEmailBody(to);
    co_await m_api->post(std::move(path), std::move(body));
}

QCoro::Task<CatalogSync> MessagingSettingsService::syncCatalog()
{
    QString path = QStringLiteral("/commerce/sync-catalog");
    bj::object body;
    const std::optional<bj::value> answer = co_await m_api->post(std::move(path), std::move(body));
    // No answer at all counts as an empty object and is reported as "0" synced. A JSON null is not
    // replaced here and still has to pass asObject.
    const bj::value whole = answer.value_or(bj::object{});
    co_return CatalogSync::fromJson(json::asObject(whole, "the catalog sync"));
}

} // namespace tandivo
