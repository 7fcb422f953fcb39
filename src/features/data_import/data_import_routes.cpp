/*
 * Registers a factory that turns an ImportDialogRoute into an ImportSetup, builds an ImportService
 * from the scope's API client and sync engine, and returns the dialog under the route's parent.
 */
#include "features/data_import/data_import_routes.h"

#include "features/data_import/import_dialog.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/import_route_types.h"

namespace tandivo::data_import {

void registerDataImportRoutes(RouteRegistry &routes)
{
    routes.addRoute<ImportDialogRoute>([](AppScope &scope, const ImportDialogRoute &route) {
        ImportSetup setup{.title = route.title,
                          .kind = route.kind,
                          .columns = {},
                          .templateFileName = route.templateFileName,
                          .helpText = route.helpText,
                          .options = route.options};
        // The route describes columns in a type of its own, so they are converted one by one, in
        // the same order.
        for (const ImportColumnSpec &c : route.columns)
            setup.columns.push_back({c.name, c.required, c.example});
        return new ImportDialog(ImportService(scope.api(), scope.syncEngine()), std::move(setup),
                                route.parent);
    });
}

} // namespace tandivo::data_import
