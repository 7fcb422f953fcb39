#pragma once

// Opening a typed route (shared/navigation/routes/) from a screen: its page
// goes on top of the navigator that holds the screen. Nothing happens but a
// debug line when no feature registered the route or the screen is on no
// navigator.
//
//     if (QWidget *editor = openRoute(this, m_scope, ProductEditorRoute{product.id}))
//         ...; // the page, already pushed
//
// To push it elsewhere, ask the registry: `routes.routePage(scope, route)`.

#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"

#include <functional>

class QWidget;

namespace tandivo {

namespace detail {
QWidget *pushRoutePage(QWidget *from, const std::function<QWidget *()> &makePage, const char *routeName);
} // namespace detail

template <class Route> QWidget *openRoute(QWidget *from, AppScope &scope, const Route &route)
{
    RouteRegistry &routes = scope.shared<RouteRegistry>();
    if (!routes.hasRoute<Route>())
        return detail::pushRoutePage(from, nullptr, Route::name);
    return detail::pushRoutePage(
        from, [&routes, &scope, &route] { return routes.routePage(scope, route); }, Route::name);
}

} // namespace tandivo
