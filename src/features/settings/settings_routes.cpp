#include "features/settings/settings_routes.h"

#include "features/settings/settings_screen.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"

#include <QObject>

namespace tandivo::settings {

void registerSettingsRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::settings, [](AppScope &scope) { return new SettingsScreen(scope); },
        tileForAll(QObject::tr("Settings"), Glyph::settings));
}

} // namespace tandivo::settings
