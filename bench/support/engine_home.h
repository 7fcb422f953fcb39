#pragma once

// A sync engine on a home and a database of its own, for the services that
// keep what they send; a benchmark that only reads sends nothing through it.

#include "test_home.h"

#include "data/local/app_database.h"
#include "data/remote/api_client.h"
#include "platform/preferences.h"
#include "services/sync/sync_engine.h"

namespace tandivo::bench {

struct EngineHome
{
    test::TestHome home;
    db::AppDatabase database{db::openConnection()};
    platform::SettingsPreferences preferences{home.preferencesFile()};
    SyncEngine engine;

    explicit EngineHome(ApiClient &client) : engine(client, database, preferences) {}
};

} // namespace tandivo::bench
