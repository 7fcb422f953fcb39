#pragma once

// The requests of the messaging tab.
//
//     MessagingSettingsService messaging(scope.api());
//     const MessagingSettings held = co_await messaging.load();
//     co_await messaging.save(entries.body());
//
// The settings answer carries the webhook verify token, so it is read past
// the response cache: it is never written to the local database, and a tab
// opened without a line shows the failure rather than an old copy.

#include "services/settings/messaging_settings.h"

#include <QCoro/QCoroTask>

namespace tandivo {

class ApiClient;

class MessagingSettingsService
{
public:
    explicit MessagingSettingsService(ApiClient &api) : m_api(&api) {}

    // GET "/messaging/settings"; the answer must be an object.
    QCoro::Task<MessagingSettings> load();
    // PUT "/messaging/settings"; the answer is not read.
    QCoro::Task<> save(boost::json::object body);
    // POST "/messaging/email" with the test e-mail to `to`.
    QCoro::Task<> sendTestEmail(QString to);
    // POST "/commerce/sync-catalog" with an empty object.
    QCoro::Task<CatalogSync> syncCatalog();

private:
    ApiClient *m_api;
};

} // namespace tandivo
