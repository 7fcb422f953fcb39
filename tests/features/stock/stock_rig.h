#pragma once

// A signed-in screen rig with the product editor's reference data on the
// in-process stand-in (the four standard tiers, a category, two taxes, the
// stations) and three products in the till's catalogue: a Milo tin with a
// second barcode, a tee shirt with variants and a restaurant ingredient.
// Saves answer with what was sent, under an id.

#include "confirm_answer.h"
#include "signed_in_rig.h"

#include "services/catalog/catalog_provider.h"
#include "services/catalog/product_pictures.h"
#include "services/settings/business_settings.h"
#include "services/settings/settings_provider.h"

#include <boost/json.hpp>

namespace tandivo::test {

inline const char *kProducts = R"([
  {"id":"p1","sku":"MIL400","name":"Milo 400g","basePrice":42.5,"barcodes":["6001087"],
   "priceListItems":[{"pricingCategoryId":"t-w","price":40,"minQty":6},{"pricingCategoryId":"t-r","price":42.5}]},
  {"id":"p2","sku":"TEE01","name":"Tee shirt","basePrice":0,
   "variants":[{"id":"v1","productId":"p2","size":"S","sku":"TEE01-S"},{"id":"v2","productId":"p2","size":"M","sku":"TEE01-M"}]},
  {"id":"p3","sku":"ONI","name":"Onions","basePrice":3,"isIngredient":true}
])";

struct StockRig : SignedInRig
{
    explicit StockRig(const QString &businessType = QStringLiteral("retail"), bool withProducts = true)
    {
        server.reply("GET", "/settings", Reply::json(R"({"businessType":")" + businessType.toStdString() + R"("})"));
        wait(scope.settings().load());
        scope.provide<catalog::ProductPictures>([](AppScope &) { return std::make_unique<catalog::ProductPictures>(); });
        server.reply("GET", "/pricing-categories",
                     Reply::json(R"([{"id":"t-r","name":"Retail"},{"id":"t-w","name":"wholesale"},)"
                                 R"({"id":"t-t","name":"Trade"},{"id":"t-b","name":"BUNDLE"}])"));
        server.reply("GET", "/product-categories", Reply::json(R"([{"id":"c1","name":"Drinks"}])"));
        server.reply("GET", "/taxes", Reply::json(R"([{"id":"x0","name":"Zero","rate":0},)"
                                                  R"({"id":"x1","name":"VAT","rate":15,"isDefault":true}])"));
        server.reply("GET", "/restaurant/stations", Reply::json(R"([{"id":"kitchen","name":"Kitchen"}])"));
        const auto echo = [](const RecordedRequest &r, const std::string &id, int status) {
            boost::json::object o = r.json().as_object();
            o["id"] = id;
            return Reply::of(o, status);
        };
        server.route("POST", "/products", [echo](const RecordedRequest &r) { return echo(r, "p-new", 201); });
        server.route("PUT", "^/products/[^/]+$", [echo](const RecordedRequest &r) {
            return echo(r, r.path.substr(std::string("/products/").size()), 200);
        });
        if (withProducts)
            cacheProducts(QString::fromLatin1(kProducts));
    }

    catalog::CatalogProvider &catalogue() { return scope.shared<catalog::CatalogProvider>(); }

    std::string lastBody(const std::string &method, const std::string &path) const
    {
        const auto sent = server.requestsTo(method, path);
        return sent.empty() ? std::string() : sent.back().body;
    }
};

} // namespace tandivo::test
