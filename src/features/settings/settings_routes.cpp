/*
 * Ties each settings route type to a function that makes its page, and registers the settings
 * screen as the root page of its module. Nothing is built at registration: the factories run when
 * a page is asked for and get the scope then.
 */
#include "features/settings/settings_routes.h"

#include "features/settings/activity_log/activity_log_screen.h"
#include "features/settings/integrations/messaging_settings_screen.h"
#include "features/settings/integrations/online_store_screen.h"
#include "features/settings/integrations/payment_settings_screen.h"
#include "features/settings/rates/rates_screen.h"
#include "features/settings/settings_screen.h"
#include "features/settings/shop_server/shop_server_screen.h"
#include "features/settings/taxes/taxes_screen.h"
#include "features/settings/users/users_manager.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/audit_route_types.h"
#include "shared/navigation/routes/settings_route_types.h"

#include <QObject>

namespace tandivo::settings {

void registerSettingsRoutes(RouteRegistry &routes)
{
    // The module entry carries a tile as well as a page; the routes below have a page only.
    routes.addModule(
        Module::settings, [](AppScope &scope) { return new SettingsScreen(scope); },
        tileForAll(QObject::tr("Settings"), Glyph::settings));
    routes.addRoute<TaxesRoute>([](AppScope &scope, const TaxesRoute &) { return new TaxesScreen(scope); });
    routes.addRoute<ExchangeRatesRoute>(
        [](AppScope &scope, const ExchangeRatesRoute &) { return new RatesScreen(scope); });
    routes.addRoute<ShopServerRoute>(
        [](AppScope &scope, const ShopServerRoute &) { return new ShopServerScreen(scope); });
    // SettingsScreen asks the registry for this route, and for the payments, store and users
    // routes below, to fill its tabs. Without the registration the tab would show an empty widget.
    routes.addRoute<MessagingManagerRoute>(
        [](AppScope &scope, const MessagingManagerRoute &) { return new MessagingManager(scope); });
    routes.addRoute<PaymentsManagerRoute>(
        [](AppScope &scope, const PaymentsManagerRoute &) { return new PaymentsManager(scope); });
    routes.addRoute<CommerceManagerRoute>(
        [](AppScope &scope, const CommerceManagerRoute &) { return new CommerceManager(scope); });
    routes.addRoute<UsersManagerRoute>(
        [](AppScope &scope, const UsersManagerRoute &) { return new UsersManager(scope); });
    // The route argument goes unused here as in the other factories: these pages depend on the
    // scope alone.
    routes.addRoute<ActivityLogRoute>(
        [](AppScope &scope, const ActivityLogRoute &) { return new AuditScreen(scope); });
}

} // namespace tandivo::settings
