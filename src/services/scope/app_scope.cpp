#include "services/scope/app_scope.h"

#include <algorithm>

namespace tandivo {

AppScope::AppScope(Objects objects, Makers makers) : m_objects(objects), m_baseMakers(std::move(makers)) {}

AppScope::~AppScope()
{
    // Newest first: an object may hold on to those made for its maker.
    m_shared.clear();
    while (!m_owned.empty())
        m_owned.pop_back();
}

SettingsProvider &AppScope::settings()
{
    if (!m_settings)
        m_settings = m_baseMakers.settings();
    return *m_settings;
}

void *AppScope::find(std::type_index type) const
{
    const auto it = m_shared.find(type);
    return it == m_shared.end() ? nullptr : it->second;
}

void *AppScope::make(std::type_index type, Maker fallback)
{
    if (std::find(m_making.begin(), m_making.end(), type) != m_making.end())
        qFatal("AppScope: the maker of %s asks for its own object", type.name());
    const auto registered = m_makers.find(type);
    // A copy: the maker may register or make other objects while it runs.
    Maker maker = registered != m_makers.end() ? registered->second : std::move(fallback);
    if (!maker)
        qFatal("AppScope: nothing provides %s", type.name());

    m_making.push_back(type);
    std::shared_ptr<void> object;
    try {
        object = maker(*this);
    } catch (...) {
        m_making.pop_back(); // nothing kept: the next call tries again
        throw;
    }
    m_making.pop_back();
    if (!object)
        qFatal("AppScope: the maker of %s made nothing", type.name());
    m_owned.push_back(object);
    m_shared.emplace(type, object.get());
    return object.get();
}

} // namespace tandivo
