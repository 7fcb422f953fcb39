#pragma once

// The long-lived objects of the process, made once by main in a fixed order
// and handed to every screen through this one scope (never reached as
// globals). The scope does not own the objects made by main; the providers
// made on first use are kept here and live as long as the scope.
//
//     LoginScreen(AppScope &scope, ...) { Session &s = scope.session(); ... }
//
// Header-only on purpose: screens of any feature include it without linking
// the application.

#include <QtGlobal>

#include <functional>
#include <memory>

namespace tandivo {

class ApiClient;
class ServerLocator;
class Session;
class SettingsProvider;
class SyncEngine;
class SyncService;

namespace db {
class AppDatabase;
}
namespace hardware {
class Devices;
class HardwareProfileStore;
} // namespace hardware

class AppScope
{
public:
    // The objects made at start-up, in the scope's order. Tests may leave out
    // what the screen under test does not use.
    struct Objects
    {
        ApiClient *api = nullptr;
        db::AppDatabase *database = nullptr;
        ServerLocator *serverLocator = nullptr;
        SyncEngine *syncEngine = nullptr;
        SyncService *syncService = nullptr;
        Session *session = nullptr;
        hardware::HardwareProfileStore *hardware = nullptr;
        hardware::Devices *devices = nullptr;
    };
    // Makers of the objects made when first asked for.
    struct Makers
    {
        std::function<std::shared_ptr<SettingsProvider>()> settings;
    };

    AppScope(Objects objects, Makers makers) : m_objects(objects), m_makers(std::move(makers)) {}
    AppScope(const AppScope &) = delete;
    AppScope &operator=(const AppScope &) = delete;

    ApiClient &api() const { return need(m_objects.api); }
    db::AppDatabase &database() const { return need(m_objects.database); }
    ServerLocator &serverLocator() const { return need(m_objects.serverLocator); }
    SyncEngine &syncEngine() const { return need(m_objects.syncEngine); }
    SyncService &syncService() const { return need(m_objects.syncService); }
    // The sync service, or nullptr when none was made (the offline strip then shows nothing).
    SyncService *syncServiceIfAny() const { return m_objects.syncService; }
    Session &session() const { return need(m_objects.session); }
    hardware::HardwareProfileStore &hardware() const { return need(m_objects.hardware); }
    hardware::Devices &devices() const { return need(m_objects.devices); }

    // Made the first time it is asked for.
    SettingsProvider &settings()
    {
        if (!m_settings)
            m_settings = m_makers.settings();
        return *m_settings;
    }
    bool settingsMade() const { return m_settings != nullptr; }

private:
    template <typename T> static T &need(T *object)
    {
        Q_ASSERT_X(object, "AppScope", "object not in the scope");
        return *object;
    }

    Objects m_objects;
    Makers m_makers;
    std::shared_ptr<SettingsProvider> m_settings;
};

} // namespace tandivo
