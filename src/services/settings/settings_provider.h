#pragma once

// Holds the business settings every screen reads. Starts with the default
// settings; load() after a sign-in replaces them when the service (or its
// saved answer) gives valid ones, and save() stores changed ones. Until one
// of them succeeded the holder has only the defaults, and says so: a form
// that edits the settings reads them first (fetch()), so that it never
// writes the defaults over the business's real settings.
//
//     startDetached(scope.settings().load());
//     connect(&scope.settings(), &SettingsProvider::changed, this, &HomeScreen::rebuild);
//     if (!settings.isLoaded())
//         co_await settings.fetch();   // throws what went wrong

#include "services/settings/business_settings.h"

#include <QCoro/QCoroTask>

#include <QObject>

namespace tandivo {

class ApiClient;

class SettingsProvider : public QObject
{
    Q_OBJECT
public:
    explicit SettingsProvider(ApiClient &client, BusinessSettings settings = BusinessSettings(),
                              QObject *parent = nullptr);

    const BusinessSettings &settings() const { return m_settings; }
    // The settings held came from the service (a load, a fetch or a save),
    // not from the defaults.
    bool isLoaded() const { return m_loaded; }

    // GET "/settings". Never fails: any failure (no answer and nothing saved, a
    // refusal, an answer that is not an object, a member of the wrong kind)
    // keeps the current settings and notifies nobody. An answer that arrives
    // after a newer load or a save started is dropped.
    QCoro::Task<> load();

    // GET "/settings" as load() does, but a failure reaches the caller (and
    // keeps the current settings). Returns what was read, also when a newer
    // load or save meanwhile keeps it from becoming the current settings.
    QCoro::Task<BusinessSettings> fetch();

    // PUT "/settings"; the service's answer becomes the current settings and is
    // returned. Failures reach the caller and keep the current settings.
    QCoro::Task<BusinessSettings> save(BusinessSettings settings);

Q_SIGNALS:
    void changed();

private:
    void apply(BusinessSettings settings);

    ApiClient &m_client;
    BusinessSettings m_settings;
    quint64 m_generation = 0;
    bool m_loaded = false;
};

} // namespace tandivo
