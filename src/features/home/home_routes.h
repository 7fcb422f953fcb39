#pragma once

// The pages of the home feature that the route registry hands out: for now
// the stand-ins of the hotel screens, shown in place of the home screen until
// the hotel feature registers its own (and these go).

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::home {

void registerHomeRoutes(RouteRegistry &routes);

} // namespace tandivo::home
