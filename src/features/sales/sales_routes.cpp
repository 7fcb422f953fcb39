#include "features/sales/sales_routes.h"

#include "features/sales/invoice_screen.h"
#include "features/sales/sales_list_screen.h"

#include "shared/navigation/module.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes.h"

namespace tandivo::sales {

void registerSalesRoutes(RouteRegistry &routes)
{
    routes.addModule(Module::sales, [](AppScope &scope) { return new SalesListScreen(scope); });
    routes.addRoute<SalesDocumentRoute>([](AppScope &scope, const SalesDocumentRoute &route) {
        return new InvoiceScreen(scope, route.orderId);
    });
}

} // namespace tandivo::sales
