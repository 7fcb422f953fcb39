#pragma once

// The stock endpoints beside "/stock/items", each family in its own file,
// added by addStockRoutes.

#include "routes.h"

namespace tandivo::standin {

// POST "/branches" and PUT "/branches/<id>": shops and warehouses.
void addLocationRoutes(Routes &routes);
// POST "/stock/movements" (in transit) and "/stock/movements/<id>/receive".
void addMovementRoutes(Routes &routes);
// GET "/pricing-notify/preview" and POST "/pricing-notify/send".
void addPriceListRoutes(Routes &routes);
// "/stocktakes" with their counts and completion, "/stock/serials",
// "/stock/batches" and "/barcodes/generate".
void addStocktakeRoutes(Routes &routes);

} // namespace tandivo::standin
