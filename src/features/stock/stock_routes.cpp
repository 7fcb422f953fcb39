/*
 * Hands the route registry one builder for each page of the stock feature, as a lambda that makes
 * the widget from the app scope when it is called. The module's entry also carries stockFace,
 * which picks the title and glyph from the business settings.
 */
#include "features/stock/stock_routes.h"

#include "features/stock/editor/product_editor_page.h"
#include "features/stock/stock_screen.h"
#include "features/stock/tracking/expiry_banner.h"
#include "features/stock/tracking/tracking_screen.h"

#include "services/session/session_user.h"
#include "services/settings/business_settings.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/product_route_types.h"
#include "shared/navigation/routes/till_route_types.h"

#include <QObject>

namespace tandivo::stock {

namespace {

// The user plays no part: the kind of business alone decides. Both paths return a face, so the
// optional is never empty here.
std::optional<TileFace> stockFace(const SessionUser &, const BusinessSettings &business)
{
    if (business.isRestaurant())
        return TileFace{QObject::tr("Menu & Kitchen Stock"), Glyph::restaurantMenu};
    return TileFace{QObject::tr("Products & Stock"), Glyph::inventory};
}

} // namespace

void registerStockRoutes(RouteRegistry &routes)
{
    routes.addModule(
        Module::stock, [](AppScope &scope) { return new StockScreen(scope); }, stockFace);
    routes.addRoute<ProductEditorRoute>(
        [](AppScope &scope, const ProductEditorRoute &route) { return productEditorFor(scope, route); });
    routes.addRoute<TrackingRoute>([](AppScope &scope, const TrackingRoute &) { return new TrackingScreen(scope); });
    routes.addRoute<ExpiryBannerRoute>(
        [](AppScope &scope, const ExpiryBannerRoute &) { return new ExpiryBanner(scope); });
}

} // namespace tandivo::stock
