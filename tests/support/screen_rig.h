#pragma once

// A screen under test as the application shows it: a scope filled with a
// client of the in-process stand-in, a session, a database in a temporary
// home, the sync engine and loop (not started), the business settings and
// this till's devices made of doubles, and a navigator at 1366x768 holding
// the page. Tests that include it link the feature under test; the rig's
// own code is built once (screen_rig.cpp).
//
//     test::ScreenRig rig;
//     rig.server.reply("GET", "/customers", Reply::hang());
//     auto *screen = rig.open<customers::CustomersScreen>();
//     QLineEdit *search = rig.child<QLineEdit>("search"); // aborts the test when missing
//     rig.closeTop();                                     // closed while its request hangs

#include "device_rig.h"
#include "session_rig.h"

#include "core/clock.h"
#include "data/local/app_database.h"
#include "services/net/server_locator.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "services/sync/sync_engine.h"
#include "services/sync/sync_service.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/route_registry.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include <chrono>
#include <optional>
#include <utility>

namespace tandivo::test {

// "Now" for the rig's screens: the system's time until a test fixes it.
struct RigClock final : Clock
{
    std::optional<QDateTime> fixed;
    QDateTime now() const override { return fixed.value_or(QDateTime::currentDateTime()); }
};

struct ScreenRig : SessionRig
{
    RigClock clock;
    db::AppDatabase database{db::openConnection()};
    SyncEngine engine{client, database, prefs};
    SyncService sync{client, engine};
    DeviceRig devices;
    // The in-process stand-in is the built-in endpoint; no shop server is chosen.
    ServerLocator locator{server.baseUrl(), prefs};
    AppScope scope{
        AppScope::Objects{.api = &client,
                          .database = &database,
                          .serverLocator = &locator,
                          .syncEngine = &engine,
                          .syncService = &sync,
                          .session = &session,
                          .hardware = &devices.store,
                          .devices = &devices.devices,
                          .clock = &clock},
        AppScope::Makers{.settings = [this] { return std::make_shared<SettingsProvider>(client); }}};
    Navigator navigator;

    // `parts`: real device parts in place of the doubles (a real serial writer).
    explicit ScreenRig(RigParts parts = {});
    ~ScreenRig();

    RouteRegistry &routes();

    // Puts the products of the JSON list into the local catalogue's table,
    // as a pull does (the scope's catalogue reads them on its next load).
    void cacheProducts(const QString &jsonArray);

    // Makes the screen with the scope and `args`, and shows it on top.
    template <typename Screen, typename... Args> Screen *open(Args &&...args)
    {
        auto *screen = new Screen(scope, std::forward<Args>(args)...);
        navigator.push(screen);
        return screen;
    }

    // The page on top taken away and deleted, as when its window closes or
    // the user leaves while its request still runs.
    void closeTop();

    // The named child of the page on top. A missing child ends the test run
    // with its name: a renamed control must not turn a test into a no-op.
    template <typename T = QWidget> T *child(const char *name) const
    {
        T *found = maybeChild<T>(name);
        if (!found)
            qFatal("ScreenRig: no %s named \"%s\" on the page on top", T::staticMetaObject.className(), name);
        return found;
    }
    template <typename T = QWidget> T *maybeChild(const char *name) const
    {
        QWidget *top = navigator.top();
        return top ? top->findChild<T *>(QLatin1String(name)) : nullptr;
    }
};

} // namespace tandivo::test
