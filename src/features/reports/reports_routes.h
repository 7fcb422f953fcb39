#pragma once

// The reports module: its home tile and root page (the reports screen on its
// first report), and ReportsRoute (report_route_types.h) to open it on one.

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::reports {

void registerReportsRoutes(RouteRegistry &routes);

} // namespace tandivo::reports
