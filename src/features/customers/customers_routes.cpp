/*
 * Hands the registry two factories that build the customer screens from the AppScope they are
 * called with. The form's factory copies the route's initial name and save callback, leaving the
 * other form arguments at their defaults.
 */
#include "features/customers/customers_routes.h"

#include "features/customers/customer_form_screen.h"
#include "features/customers/customers_screen.h"

#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/customer_route_types.h"

namespace tandivo::customers {

void registerCustomersRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::customers, [](AppScope &scope) { return new CustomersScreen(scope); },
        tileForAll(QObject::tr("Customers"), Glyph::people));
    routes.addRoute<NewCustomerRoute>([](AppScope &scope, const NewCustomerRoute &route) {
        return new CustomerFormScreen(
            scope, CustomerFormArgs{.initialName = route.initialName, .onSaved = route.onSaved});
    });
}

} // namespace tandivo::customers
