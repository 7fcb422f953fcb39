#pragma once

namespace tandivo {

class RouteRegistry;

// The home tiles of the modules not built yet; each opens its placeholder
// page (or a stand-in page some feature registered for the module). A feature
// that builds one of these modules registers its page and tile itself, and
// its tile comes out of here: a tile registered twice stops the start.
void registerPlaceholderTiles(RouteRegistry &routes);

} // namespace tandivo
