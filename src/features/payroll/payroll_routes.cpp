/*
 * Adds the payroll module with a factory for its screen and a tile whose condition admits
 * administrators and managers; the screen checks the role again itself when it is built.
 */
#include "features/payroll/payroll_routes.h"

#include "features/payroll/payroll_screen.h"

#include "services/session/session_user.h"
#include "shared/navigation/route_registry.h"

#include <QObject>

namespace tandivo::payroll {

void registerPayrollRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::payroll, [](AppScope &scope) { return new PayrollScreen(scope); },
        tileFor([](const SessionUser &user,
                   const BusinessSettings &) { return user.isAdmin() || user.isManager(); },
                QObject::tr("Payroll"), Glyph::payments));
}

} // namespace tandivo::payroll
