#pragma once

// The long-lived objects of the process, made once by the application in a
// fixed order and handed to every screen through this one scope (never
// reached as globals). The scope does not own what the application made; it
// owns what it makes on first use and keeps it until the scope dies.
//
//     LoginScreen(AppScope &scope, ...) { Session &s = scope.session(); ... }
//
// A feature's long-lived object (the till's cart, say) is made the first time
// any screen asks for it and lives on from then, shared by every screen. The
// scope knows no feature type: the application registers how each is made
// (a test may register its own).
//
//     scope.provide<pos::CartProvider>(
//         [](AppScope &s) { return std::make_unique<pos::CartProvider>(s.database()); });
//     pos::CartProvider &cart = scope.shared<pos::CartProvider>();
//
// A maker may ask for other shared objects; those are made first and die
// after it (the scope destroys what it made newest first).

#include "core/clock.h"

#include <QtGlobal>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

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
namespace devices {
class Devices;
class HardwareProfileStore;
} // namespace devices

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
        devices::HardwareProfileStore *hardware = nullptr;
        devices::Devices *devices = nullptr;
        // "Now" for every screen; the system clock when none is given.
        const Clock *clock = nullptr;
    };
    // Makers of the base's objects made when first asked for.
    struct Makers
    {
        std::function<std::shared_ptr<SettingsProvider>()> settings;
    };

    AppScope(Objects objects, Makers makers);
    ~AppScope();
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
    devices::HardwareProfileStore &hardware() const { return need(m_objects.hardware); }
    devices::Devices &devices() const { return need(m_objects.devices); }
    // Screens read the time from here, never from the system directly.
    const Clock &clock() const { return m_objects.clock ? *m_objects.clock : Clock::system(); }

    // Made the first time it is asked for.
    SettingsProvider &settings();
    bool settingsMade() const { return m_settings != nullptr; }

    // How the shared object of type T is made; register it before the first
    // `shared<T>()`. A second registration replaces the first.
    template <class T> void provide(std::function<std::unique_ptr<T>(AppScope &)> maker)
    {
        Q_ASSERT_X(!has<T>(), "AppScope::provide", "the object is already made");
        m_makers[typeid(T)] = [maker = std::move(maker)](AppScope &scope) -> std::shared_ptr<void> {
            return std::shared_ptr<T>(maker(scope));
        };
    }

    // The one object of type T, made on first use with the registered maker.
    // A type nobody registered is made with its default constructor when it
    // has one (an empty route registry, say); any other type must be provided.
    template <class T> T &shared()
    {
        if (void *made = find(typeid(T)))
            return *static_cast<T *>(made);
        Maker fallback;
        if constexpr (std::is_default_constructible_v<T>)
            fallback = [](AppScope &) -> std::shared_ptr<void> { return std::make_shared<T>(); };
        return *static_cast<T *>(make(typeid(T), std::move(fallback)));
    }

    // Whether the object of type T was made.
    template <class T> bool has() const { return find(typeid(T)) != nullptr; }

private:
    using Maker = std::function<std::shared_ptr<void>(AppScope &)>;

    template <typename T> static T &need(T *object)
    {
        Q_ASSERT_X(object, "AppScope", "object not in the scope");
        return *object;
    }
    void *find(std::type_index type) const;
    void *make(std::type_index type, Maker fallback);

    Objects m_objects;
    Makers m_baseMakers;
    std::shared_ptr<SettingsProvider> m_settings;
    std::unordered_map<std::type_index, Maker> m_makers;
    std::unordered_map<std::type_index, void *> m_shared;
    std::vector<std::type_index> m_making;      // the types whose makers run now
    std::vector<std::shared_ptr<void>> m_owned; // in the order made
};

} // namespace tandivo
