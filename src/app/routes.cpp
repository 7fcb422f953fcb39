/*
 * Fills one route registry by passing it to the register function of each feature in turn. Nothing
 * is kept here: what the features add lives in the registry, which the caller owns.
 * provideSharedObjects() calls this from the factory that makes the registry, so the registry is
 * complete before any screen gets it from the scope.
 */
#include "app/routes.h"

#include "features/accounting/accounting_routes.h"
#include "features/cash/cash_routes.h"
#include "features/customers/customers_routes.h"
#include "features/data_import/data_import_routes.h"
#include "features/diary/diary_routes.h"
#include "features/hardware/hardware_routes.h"
#include "features/home/home_routes.h"
#include "features/hotel/hotel_routes.h"
#include "features/manufacturing/manufacturing_routes.h"
#include "features/payroll/payroll_routes.h"
#include "features/pos/pos_routes.h"
#include "features/pricing/pricing_routes.h"
#include "features/rentals/rentals_routes.h"
#include "features/purchasing/purchasing_routes.h"
#include "features/restaurant/restaurant_routes.h"
#include "features/reports/reports_routes.h"
#include "features/sales/sales_routes.h"
#include "features/settings/settings_routes.h"
#include "features/shifts/shifts_routes.h"
#include "features/stock/stock_routes.h"

namespace tandivo {

// A new feature needs its header above and a call here, or its pages and tiles stay out of the
// shared registry. Nothing is caught: when one feature's function throws, those after it do not
// run and the exception goes on to the caller.
void registerRoutes(RouteRegistry &routes)
{
    home::registerHomeRoutes(routes);
    hotel::registerHotelRoutes(routes);
    pos::registerPosRoutes(routes);
    customers::registerCustomersRoutes(routes);
    pricing::registerPricingRoutes(routes);
    sales::registerSalesRoutes(routes);
    purchasing::registerPurchasingRoutes(routes);
    shifts::registerShiftsRoutes(routes);
    hardware::registerHardwareRoutes(routes);
    settings::registerSettingsRoutes(routes);
    stock::registerStockRoutes(routes);
    data_import::registerDataImportRoutes(routes);
    cash::registerCashRoutes(routes);
    accounting::registerAccountingRoutes(routes);
    restaurant::registerRestaurantRoutes(routes);
    manufacturing::registerManufacturingRoutes(routes);
    payroll::registerPayrollRoutes(routes);
    diary::registerDiaryRoutes(routes);
    reports::registerReportsRoutes(routes);
    rentals::registerRentalsRoutes(routes);
}

} // namespace tandivo
