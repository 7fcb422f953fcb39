#pragma once

namespace tandivo {
class RouteRegistry;
}

namespace tandivo::sales {

// The sales pages: the list under Module::sales with its home tile, the
// document editor under SalesEditorRoute, one document under
// SalesDocumentRoute, refunds under RefundRoute and receipt reprints under
// ReprintRoute.
void registerSalesRoutes(RouteRegistry &routes);

} // namespace tandivo::sales
