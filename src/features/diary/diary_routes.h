#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::diary {

// The "Diary & Directory" module and its tile, for every role.
void registerDiaryRoutes(RouteRegistry &routes);

} // namespace tandivo::diary
