#pragma once

// The long-lived objects of the process, made once in start-up order:
//  2. the REST client on the cloud endpoint;
//  3-4. the server locator, and the shop server as base address when one is
//     stored and answers its probe;
//  5-6. the print folder, made private (narrowed when found wider); the local
//     database, opened and checked (a damaged file is set aside, a file that
//     cannot be written is noted), and its response cache (400 entries) on
//     the client;
//  7. the error reporter, listening;
//  8. the device profile, loaded, and this machine's devices;
//  9. the session (nothing restored yet);
//  10-11. the sync engine and the sync loop (not started);
//  12. every 401 answer signs the session out; the records a pull leaves
//      out are reported.
//  13. the daily cash reminder follows the session: armed from the
//      service's settings when an owner's session begins, taken back when it
//      ends.
// Then the scope that hands them to the screens. It makes the rest when first
// asked for: the business settings holder, and the shared objects whose
// makers shared_objects.h registers (the till's catalogue and cart, the route
// registry with every feature's pages). Everything lives until the services
// go; the scope goes first, so what it made may use the objects above.
//
//     auto services = co_await AppServices::start(prefs, credentials, cloudEndpoint());
//     PosApp app(services->scope(), window);

#include <QCoro/QCoroTask>

#include <QString>

#include <memory>

namespace tandivo {

class ApiClient;
class AppScope;
class ErrorReporter;
class ServerLocator;
class Session;
class SyncEngine;
class SyncService;

namespace cash {
class CashReminderSessions;
}
namespace reports {
class DailySummarySessions;
}
namespace db {
class AppDatabase;
class ResponseCache;
} // namespace db
namespace devices {
class Devices;
class HardwareProfileStore;
} // namespace devices
namespace platform {
class CredentialStore;
class Preferences;
} // namespace platform

class AppServices
{
public:
    static constexpr int cacheEntries = 400;

    // `preferences` and `credentials` must outlive the services.
    static QCoro::Task<std::unique_ptr<AppServices>>
    start(platform::Preferences &preferences, platform::CredentialStore &credentials, QString cloudUrl);
    ~AppServices();

    AppScope &scope() const { return *m_scope; }
    ApiClient &api() const { return *m_api; }
    db::AppDatabase &database() const { return *m_database; }
    Session &session() const { return *m_session; }
    SyncService &syncService() const { return *m_sync; }

private:
    AppServices();

    std::unique_ptr<ApiClient> m_api;
    std::unique_ptr<ServerLocator> m_locator;
    std::unique_ptr<db::AppDatabase> m_database;
    std::unique_ptr<db::ResponseCache> m_cache;
    std::unique_ptr<ErrorReporter> m_reporter;
    std::unique_ptr<devices::HardwareProfileStore> m_hardware;
    std::unique_ptr<devices::Devices> m_devices;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<SyncEngine> m_engine;
    std::unique_ptr<SyncService> m_sync;
    std::unique_ptr<AppScope> m_scope;
    // Goes before the scope whose session and notifications it uses.
    std::unique_ptr<cash::CashReminderSessions> m_cashReminders;
    std::unique_ptr<reports::DailySummarySessions> m_dailySummaries;
};

} // namespace tandivo
