#pragma once

// Which page opens where. Each feature registers its pages in one function of
// its public header (`registerHomeRoutes(RouteRegistry &)`); the application
// calls every one of them once at start-up. A screen asks for a page by
// module or by typed route (routes.h) and so depends on no other feature.
// The registry is a shared object of the scope: `scope.shared<RouteRegistry>()`.
//
//     void registerSalesRoutes(RouteRegistry &routes)
//     {
//         routes.addModule(Module::sales, [](AppScope &scope) { return new SalesScreen(scope); });
//     }
//     // the home screen:
//     nav->push(routes.modulePage(tile.module, scope, tile.title, tile.glyph));
//
// A later registration of the same module or route replaces the earlier one.
// Pages are made anew on every request, without a parent (the navigator takes
// them).

#include "shared/icons.h"
#include "shared/navigation/module.h"

#include <QString>

#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

class QWidget;

namespace tandivo {

class AppScope;

class RouteRegistry
{
public:
    using PageMaker = std::function<QWidget *(AppScope &)>;
    template <class Route> using RouteMaker = std::function<QWidget *(AppScope &, const Route &)>;

    void addModule(Module module, PageMaker maker);
    bool hasModule(Module module) const;
    // The module's root page, made now; nullptr when no feature registered it.
    QWidget *modulePage(Module module, AppScope &scope) const;
    // The same, or the placeholder page of a module not built yet, with its
    // title and glyph.
    QWidget *modulePage(Module module, AppScope &scope, const QString &title, Glyph glyph) const;

    template <class Route> void addRoute(RouteMaker<Route> maker)
    {
        m_routes[typeid(Route)] = [maker = std::move(maker)](AppScope &scope, const void *route) {
            return maker(scope, *static_cast<const Route *>(route));
        };
    }
    template <class Route> bool hasRoute() const { return m_routes.count(typeid(Route)) != 0; }
    // The route's page, made now; nullptr when no feature registered it.
    template <class Route> QWidget *routePage(AppScope &scope, const Route &route) const
    {
        const auto it = m_routes.find(typeid(Route));
        return it == m_routes.end() ? nullptr : it->second(scope, &route);
    }

private:
    std::map<Module, PageMaker> m_modules;
    std::unordered_map<std::type_index, std::function<QWidget *(AppScope &, const void *)>> m_routes;
};

} // namespace tandivo
