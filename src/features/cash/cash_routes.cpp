/*
 * Ties the cash tracker's home screen and its further pages to the route registry as factories, so
 * a page is built when its route is opened, with the scope it is given.
 */
#include "features/cash/cash_routes.h"

#include "features/cash/cash_categories_screen.h"
#include "features/cash/cash_import_screen.h"
#include "features/cash/cash_reminder_screen.h"
#include "features/cash/cash_reports_screen.h"
#include "features/cash/cash_screen.h"

#include "services/session/session_user.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/cash_route_types.h"

#include <QObject>

namespace tandivo::cash {

void registerCashRoutes(RouteRegistry &routes)
{
    // The tile's predicate looks at isOwner alone and ignores the business settings. Its title is
    // translated here, once, so a translator has to be installed before registration to affect it.
    routes.addModule(
        Module::cash, [](AppScope &scope) { return new CashScreen(scope); },
        tileFor([](const SessionUser &user, const BusinessSettings &) { return user.isOwner; },
                QObject::tr("Cash Tracker"), Glyph::wallet));
    routes.addRoute<CashCategoriesRoute>(
        [](AppScope &scope, const CashCategoriesRoute &) { return new CashCategoriesScreen(scope); });
    // The book id travels in the route.
    routes.addRoute<CashReportsRoute>(
        [](AppScope &scope, const CashReportsRoute &route) { return new CashReportsScreen(scope, route.bookId); });
    routes.addRoute<CashImportRoute>(
        [](AppScope &scope, const CashImportRoute &) { return new CashImportScreen(scope); });
    routes.addRoute<CashReminderRoute>(
        [](AppScope &scope, const CashReminderRoute &) { return new CashReminderScreen(scope); });
}

} // namespace tandivo::cash
