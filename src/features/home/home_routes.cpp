#include "features/home/home_routes.h"

namespace tandivo::home {

void registerHomeRoutes(RouteRegistry &)
{
    // The home screen registers no module of its own: the hotel home and the
    // housekeeping desk it shows in its place belong to the hotel feature.
}

} // namespace tandivo::home
