#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::payroll {

// The "Payroll" module (administrators' and managers' tile).
void registerPayrollRoutes(RouteRegistry &routes);

} // namespace tandivo::payroll
