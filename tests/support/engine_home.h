#pragma once

// A sync engine over a temporary home, for a test of a service that sends
// its confirmed actions through the engine's store of kept actions.
//
//     EngineHome engineHome(client);
//     AccountingService books(client, engineHome.engine);

#include "data/local/app_database.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"

#include "test_home.h"

namespace tandivo::test {

struct EngineHome
{
    explicit EngineHome(ApiClient &client) : engine(client, database, preferences) {}

    TestHome home;
    db::AppDatabase database{db::openConnection()};
    platform::SettingsPreferences preferences{home.preferencesFile()};
    SyncEngine engine;
};

} // namespace tandivo::test
