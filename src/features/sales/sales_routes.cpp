/*
 * Ties each sales route type to a function that builds its screen, so the registry can open a page
 * from a route value alone. The functions capture nothing and get the scope on each call. Screens
 * are returned without a parent, so whoever calls the function must take ownership.
 */
#include "features/sales/sales_routes.h"

#include "features/sales/document/invoice_screen.h"
#include "features/sales/editor/sales_editor_screen.h"
#include "features/sales/list/sales_list_screen.h"
#include "features/sales/refunds/refund_screen.h"
#include "features/sales/reprints/reprint_screen.h"

#include "shared/navigation/module.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/sales_route_types.h"
#include "shared/navigation/routes/till_route_types.h"

namespace tandivo::sales {

void registerSalesRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::sales, [](AppScope &scope) { return new SalesListScreen(scope); },
        tileForAll(QObject::tr("Sales"), Glyph::receiptLong));
    routes.addRoute<SalesDocumentRoute>([](AppScope &scope, const SalesDocumentRoute &route) {
        return new InvoiceScreen(scope, route.orderId);
    });
    // The editor takes the whole route, because type, source and onSaved all travel in it.
    routes.addRoute<SalesEditorRoute>(
        [](AppScope &scope, const SalesEditorRoute &route) { return new SalesEditorScreen(scope, route); });
    routes.addRoute<RefundRoute>(
        [](AppScope &s, const RefundRoute &route) { return new RefundScreen(s, route.onRefunded); });
    routes.addRoute<ReprintRoute>([](AppScope &s, const ReprintRoute &) { return new ReprintScreen(s); });
}

} // namespace tandivo::sales
