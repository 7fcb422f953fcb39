/*
 * Adds the reports module to the route registry, as a home tile that opens the screen with no
 * report named and as a route that opens it on the report the route carries.
 */
#include "features/reports/reports_routes.h"

#include "features/reports/reports_screen.h"

#include "services/session/session_user.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/report_route_types.h"

#include <QObject>

namespace tandivo::reports {

namespace {

// Managers and administrators read the reports.
bool readsReports(const SessionUser &user, const BusinessSettings &)
{
    return user.canSetCustomerPrivileges();
}

} // namespace

void registerReportsRoutes(RouteRegistry &routes)
{
    // With no id given, the screen falls back to firstReportId().
    routes.addModule(
        Module::reports, [](AppScope &scope) { return new ReportsScreen(scope, std::nullopt); },
        tileFor(readsReports, QObject::tr("Report & Analytics"), Glyph::barChart));
    routes.addRoute<ReportsRoute>(
        [](AppScope &scope, const ReportsRoute &route) { return new ReportsScreen(scope, route.reportId); });
}

} // namespace tandivo::reports
