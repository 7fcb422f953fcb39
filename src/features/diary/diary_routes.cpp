/*
 * Registers the diary module with a factory that builds a DiaryScreen for the scope it is given,
 * together with its home tile.
 */
#include "features/diary/diary_routes.h"

#include "features/diary/diary_screen.h"
#include "shared/navigation/home_tile.h"
#include "shared/navigation/route_registry.h"

namespace tandivo::diary {

void registerDiaryRoutes(RouteRegistry &routes)
{
    routes.addModule(Module::diary, [](AppScope &scope) { return new DiaryScreen(scope); },
                     tileForAll(QObject::tr("Diary & Directory"), Glyph::eventNote));
}

} // namespace tandivo::diary
