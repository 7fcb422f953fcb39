#include "shared/navigation/route_registry.h"

#include "shared/placeholder_page.h"

namespace tandivo {

void RouteRegistry::addModule(Module module, PageMaker maker)
{
    m_modules[module] = std::move(maker);
}

bool RouteRegistry::hasModule(Module module) const
{
    return m_modules.count(module) != 0;
}

QWidget *RouteRegistry::modulePage(Module module, AppScope &scope) const
{
    const auto it = m_modules.find(module);
    return it == m_modules.end() ? nullptr : it->second(scope);
}

QWidget *RouteRegistry::modulePage(Module module, AppScope &scope, const QString &title, Glyph glyph) const
{
    if (QWidget *page = modulePage(module, scope))
        return page;
    return new PlaceholderPage(title, glyph);
}

} // namespace tandivo
