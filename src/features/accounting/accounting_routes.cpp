/*
 * Adds the accounting module to the route registry, with a factory for its screen and a test that
 * decides who sees its tile. The screen checks the role again when it is built.
 */
#include "features/accounting/accounting_routes.h"

#include "features/accounting/accounting_screen.h"

#include "services/session/session_user.h"
#include "shared/navigation/route_registry.h"

#include <QObject>

namespace tandivo::accounting {

void registerAccountingRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::accounting, [](AppScope &scope) { return new AccountingScreen(scope); },
        tileFor([](const SessionUser &user,
                   const BusinessSettings &) { return user.isAdmin() || user.isManager(); },
                QObject::tr("Accounting"), Glyph::accountBalance));
}

} // namespace tandivo::accounting
