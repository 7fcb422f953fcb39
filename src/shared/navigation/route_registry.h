#pragma once

// Which page opens where. Each feature registers its pages in one function of
// its public header (`registerSalesRoutes(RouteRegistry &)`); the application
// calls every one of them once at start-up. A screen asks for a page by
// module or by typed route and so depends on no other feature. The registry
// is a shared object of the scope: `scope.shared<RouteRegistry>()`.
//
// A module's root page comes with its home tile (home_tile.h):
//
//     void registerSalesRoutes(RouteRegistry &routes)
//     {
//         routes.addModule(Module::sales, [](AppScope &s) { return new SalesListScreen(s); },
//                          tileForAll(QObject::tr("Sales"), Glyph::receiptLong));
//         routes.addRoute<SalesDocumentRoute>(
//             [](AppScope &s, const SalesDocumentRoute &r) { return new InvoiceScreen(s, r.orderId); });
//     }
//
// A typed route is a small struct of what the page needs, with a name for the
// log, in the header of its group (shared/navigation/routes/); a caller
// includes only that group and opens it with openRoute (open_route.h):
//
//     openRoute(this, m_scope, SalesDocumentRoute{order.id});
//
// A page that answers its caller takes the answer's callback in its route
// (say `std::function<void(Customer)> onSaved`), guarded by the caller's
// QPointer as the sign-in screen does with the password-reset page.
//
// A module, a module's tile or a route is registered once: a second
// registration throws std::logic_error naming it, unless it says
// Replace::yes. So a feature built later cannot silently take another's
// page, nor two features the same one. Pages are made anew on every request,
// without a parent (the navigator takes them).

#include "shared/navigation/home_tile.h"
#include "shared/navigation/module.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

class QWidget;

namespace tandivo {

class AppScope;

// Whether a registration may take the place of an earlier one.
enum class Replace { no, yes };

class RouteRegistry
{
public:
    using PageMaker = std::function<QWidget *(AppScope &)>;
    template <class Route> using RouteMaker = std::function<QWidget *(AppScope &, const Route &)>;

    // The module's root page, without a tile (the hotel screens home shows in
    // its place), or with its home tile. A tile comes only with its page, so
    // that every tile opens one.
    void addModule(Module module, PageMaker maker, Replace replace = Replace::no);
    void addModule(Module module, PageMaker maker, TileRule tile, Replace replace = Replace::no);

    bool hasModule(Module module) const;
    // The module's root page, made now; nullptr when no feature registered it.
    QWidget *modulePage(Module module, AppScope &scope) const;
    // The tiles `user` sees in `business`, in the order of Module.
    QList<HomeTile> homeTiles(const SessionUser &user, const BusinessSettings &business) const;

    template <class Route> void addRoute(RouteMaker<Route> maker, Replace replace = Replace::no)
    {
        if (replace == Replace::no && hasRoute<Route>())
            refuseSecond("route", Route::name);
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
    [[noreturn]] static void refuseSecond(const char *what, const char *name);

    std::map<Module, PageMaker> m_modules;
    std::map<Module, TileRule> m_tiles; // in the order of Module: the home screen's order
    std::unordered_map<std::type_index, std::function<QWidget *(AppScope &, const void *)>> m_routes;
};

} // namespace tandivo
