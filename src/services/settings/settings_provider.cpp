/*
 * Keeps one current BusinessSettings, replaced only in apply(), which fetch() and save() call once
 * their answer has been read; load() is fetch() with a failure logged instead of passed on. Both
 * number their request from m_generation, so an overtaken answer still goes back to its caller but
 * leaves the held settings alone.
 */
#include "services/settings/settings_provider.h"

#include "data/remote/api_client.h"

#include "core/json.h"

#include <QDebug>

namespace tandivo {

namespace {

const QString kPath = QStringLiteral("/settings");

BusinessSettings readAnswer(const std::optional<boost::json::value> &answer)
{
    if (!answer)
        throw json::FormatError("Unexpected data: the settings are empty.");
    return BusinessSettings::fromJson(json::asObject(*answer, "the settings"));
}

} // namespace

SettingsProvider::SettingsProvider(ApiClient &client, BusinessSettings settings, QObject *parent)
    : QObject(parent), m_client(client), m_settings(std::move(settings))
{}

QCoro::Task<> SettingsProvider::load()
{
    try {
        co_await fetch();
    } catch (const std::exception &e) {
        qDebug().noquote() << "Business settings not loaded:" << e.what();
    }
}

QCoro::Task<BusinessSettings> SettingsProvider::fetch()
{
    // Taken before the wait: if this fetch holds 1 and a save then takes 2, the late answer finds
    // 1 != 2 and is not applied.
    const quint64 generation = ++m_generation;
    BusinessSettings loaded = readAnswer(co_await m_client.get(kPath));
    if (generation == m_generation)
        apply(loaded);
    co_return loaded;
}

QCoro::Task<BusinessSettings> SettingsProvider::save(BusinessSettings settings)
{
    const quint64 generation = ++m_generation;
    BusinessSettings stored = readAnswer(co_await m_client.put(kPath, settings.toJson()));
    if (generation == m_generation)
        apply(stored);
    co_return stored;
}

void SettingsProvider::apply(BusinessSettings settings)
{
    // Settings and flag change before the signal, so a directly connected slot already reads the
    // new values.
    m_settings = std::move(settings);
    m_loaded = true;
    Q_EMIT changed();
}

} // namespace tandivo
