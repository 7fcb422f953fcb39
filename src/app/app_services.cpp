#include "app/app_services.h"

#include "app/shared_objects.h"

#include "services/cash/cash_reminder_arming.h"
#include "services/reports/summary_arming.h"
#include "services/devices/devices.h"
#include "services/devices/hardware_profile_store.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"

#include "core/async.h"
#include "data/local/app_database.h"
#include "data/local/response_cache.h"
#include "data/remote/api_client.h"
#include "platform/app_paths.h"
#include "services/errors/error_reporter.h"
#include "services/net/server_locator.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_service.h"

#include <QDebug>

namespace tandivo {

namespace {

// A damaged file is set aside here, before anything reads it, and a file
// that cannot be opened or written is found; the root view tells the user.
QCoro::Task<> checkDatabase(db::AppDatabase &database)
{
    try {
        co_await database.openChecked();
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("local database: ") + QString::fromUtf8(e.what());
    }
}

} // namespace

AppServices::AppServices() = default;

AppServices::~AppServices()
{
    // The loop holds the client's callbacks; give them back before the rest goes.
    if (m_sync)
        m_sync->stop();
    if (m_api)
        m_api->setOnUnauthorized({});
}

QCoro::Task<std::unique_ptr<AppServices>> AppServices::start(platform::Preferences &preferences,
                                                             platform::CredentialStore &credentials,
                                                             QString cloudUrl)
{
    std::unique_ptr<AppServices> s(new AppServices);
    s->m_api = std::make_unique<ApiClient>(cloudUrl);

    s->m_locator = std::make_unique<ServerLocator>(cloudUrl, preferences);
    s->m_locator->load();
    if (s->m_locator->shopServerUrl())
        s->m_api->setBaseUrl(co_await s->m_locator->resolve());

    // A print folder left open to others by an older version is narrowed now, not at the next print.
    platform::privateTempDir();
    s->m_database = std::make_unique<db::AppDatabase>(db::openConnection());
    co_await checkDatabase(*s->m_database);
    s->m_cache = std::make_unique<db::ResponseCache>(*s->m_database, cacheEntries);
    s->m_api->setCache(s->m_cache.get());

    s->m_reporter = std::make_unique<ErrorReporter>(*s->m_api);
    s->m_reporter->listen();

    s->m_hardware = std::make_unique<devices::HardwareProfileStore>(preferences);
    co_await s->m_hardware->load();
    s->m_devices = devices::Devices::forThisMachine(*s->m_hardware);

    s->m_session = std::make_unique<Session>(*s->m_api, preferences, credentials);
    s->m_engine = std::make_unique<SyncEngine>(*s->m_api, *s->m_database, preferences);
    s->m_sync = std::make_unique<SyncService>(*s->m_api, *s->m_engine);

    Session *session = s->m_session.get();
    s->m_api->setOnUnauthorized([session] { startDetached(session->logout()); });

    // Records the pull left out are reported, so that the service's data gets mended.
    SyncService *sync = s->m_sync.get();
    ErrorReporter *reporter = s->m_reporter.get();
    QObject::connect(sync, &SyncService::pullLanded, sync, [sync, reporter] {
        if (sync->pullRejected().isEmpty())
            return;
        const QString text = sync::rejectedRowsText(sync->pullRejected());
        qWarning().noquote() << text;
        reporter->report(text, QStringLiteral("sync pull"));
    });

    ApiClient *api = s->m_api.get();
    s->m_scope = std::make_unique<AppScope>(
        AppScope::Objects{.api = api,
                          .database = s->m_database.get(),
                          .serverLocator = s->m_locator.get(),
                          .syncEngine = s->m_engine.get(),
                          .syncService = s->m_sync.get(),
                          .session = session,
                          .hardware = s->m_hardware.get(),
                          .devices = s->m_devices.get()},
        AppScope::Makers{.settings = [api] { return std::make_shared<SettingsProvider>(*api); }});
    provideSharedObjects(*s->m_scope);
    // Before the session is restored, so that a restored owner's reminder is armed too.
    s->m_cashReminders = std::make_unique<cash::CashReminderSessions>(*s->m_scope);
    s->m_dailySummaries = std::make_unique<reports::DailySummarySessions>(*s->m_scope);
    co_return s;
}

} // namespace tandivo
