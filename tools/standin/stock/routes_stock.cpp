// "/stock/items": the stock of every product (and variant) at every branch,
// or at the branch of the query "branchId"; written as it is read. The
// locations, movements and price lists are added from their own files.
#include "routes.h"
#include "stock_routes.h"

#include <httplib.h>

namespace tandivo::standin {

void addStockRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/stock/items", [&store, &streams = routes.streams()](
                                   const Caller &, const httplib::Request &req, httplib::Response &res) {
        std::optional<std::string> branchId;
        if (!req.get_param_value("branchId").empty())
            branchId = req.get_param_value("branchId");
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        answer->list(stockRows(reader, reader->stockItems(branchId)));
        sendStreamed(res, std::move(answer));
    });
    addLocationRoutes(routes);
    addMovementRoutes(routes);
    addPriceListRoutes(routes);
    addStocktakeRoutes(routes);
}

} // namespace tandivo::standin
