#include "features/cash/cash_routes.h"

#include "features/cash/cash_categories_screen.h"
#include "features/cash/cash_screen.h"

#include "services/session/session_user.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/cash_routes.h"

#include <QObject>

namespace tandivo::cash {

void registerCashRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::cash, [](AppScope &scope) { return new CashScreen(scope); },
        tileFor([](const SessionUser &user, const BusinessSettings &) { return user.isOwner; },
                QObject::tr("Cash Tracker"), Glyph::wallet));
    routes.addRoute<CashCategoriesRoute>(
        [](AppScope &scope, const CashCategoriesRoute &) { return new CashCategoriesScreen(scope); });
}

} // namespace tandivo::cash
