#pragma once

// A session on the in-process stand-in service: its preferences in a
// temporary home, its token in a credential store held in memory. Tests
// that include it link tandivo_services (and the test doubles, session_rig.cpp).

#include "standin_server.h"
#include "test_home.h"

#include "services/session/session.h"

#include "data/remote/api_client.h"
#include "platform/memory_credential_store.h"
#include "platform/preferences.h"

namespace tandivo::test {

struct SessionRig
{
    TestHome home;
    StandinServer server;
    ApiClient client{server.baseUrl()};
    platform::SettingsPreferences prefs{home.preferencesFile()};
    platform::MemoryCredentialStore store;
    Session session{client, prefs, store};

    SessionRig();
    ~SessionRig();
};

} // namespace tandivo::test
