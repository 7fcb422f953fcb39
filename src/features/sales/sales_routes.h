#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::sales {

// The sales pages: the list under Module::sales, the document editor under
// SalesEditorRoute and one document under SalesDocumentRoute.
void registerSalesRoutes(RouteRegistry &routes);

} // namespace tandivo::sales
