// "/stock/items": the stock of every product (and variant) at every branch,
// or at the branch of the query "branchId", and of the products the query's
// "productId" names (each one of them) when it names any; written as it is
// read. The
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
        std::vector<std::string> productIds;
        for (size_t i = 0; i < req.get_param_value_count("productId"); ++i)
            productIds.push_back(req.get_param_value("productId", i));
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        answer->list(stockRows(reader, reader->stockItems(branchId, productIds)));
        sendStreamed(res, std::move(answer));
    });
    addLocationRoutes(routes);
    addMovementRoutes(routes);
    addPriceListRoutes(routes);
    addStocktakeRoutes(routes);
}

} // namespace tandivo::standin
