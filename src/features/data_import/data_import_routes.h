#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::data_import {

// The import dialog under ImportDialogRoute.
void registerDataImportRoutes(RouteRegistry &routes);

} // namespace tandivo::data_import
