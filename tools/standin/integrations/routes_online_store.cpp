// "/commerce/config": the connector to a WooCommerce store, and its two
// jobs. The stand-in reaches no store: pushing counts the active products
// and the stock items it would send; importing finds no new order and
// notes the time it looked.
#include "caller_rules.h"
#include "http_json.h"
#include "routes.h"
#include "service_config.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

// The configuration shared by the settings routes and both jobs. It also holds the time of the
// last import, next to the connector's address and credentials.
constexpr std::string_view kStoreConfig = "online_store";

// The key and the secret are reported only as present or not, while the address goes out as saved.
// "wooEnabled" is true only for a stored boolean true, so a missing value reads as off.
bj::object storeAnswer(const bj::object &config)
{
    const bj::value *enabled = config.if_contains("wooEnabled");
    bj::object out{{"wooEnabled", enabled && enabled->is_bool() && enabled->get_bool()},
                   {"wooUrl", configText(config, "wooUrl")},
                   {"hasWooKey", hasConfigText(config, "wooKey")},
                   {"hasWooSecret", hasConfigText(config, "wooSecret")}};
    const bj::value *last = config.if_contains("lastOrderSync");
    // Null until an import has noted a time.
    out["lastOrderSync"] = last ? *last : bj::value(nullptr);
    return out;
}

bool storeUrlReads(const std::string &url)
{
    return url.empty() || url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// The connector's configuration when it is on and complete; else answers 409.
std::optional<bj::object> readyConnector(StandinStore &s, httplib::Response &res)
{
    // Returned as a full copy, so the import can change one member and write the whole record
    // back.
    bj::object config = serviceConfig(s, kStoreConfig);
    const bj::value *enabled = config.if_contains("wooEnabled");
    const bool on = enabled && enabled->is_bool() && enabled->get_bool();
    // Switching the connector on is not enough: address, key and secret must be filled in too. The
    // settings route accepts an incomplete set, so the jobs have to check for themselves.
    if (!on || !hasConfigText(config, "wooUrl") || !hasConfigText(config, "wooKey") ||
        !hasConfigText(config, "wooSecret")) {
        sendError(res, 409, "The online store connector is off or not set up.");
        return std::nullopt;
    }
    return config;
}

} // namespace

void addOnlineStoreRoutes(Routes &routes)
{
    SharedStore &store = routes.store();

    routes.get("/commerce/config",
               [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   if (!mayConfigureServices(caller, res))
                       return;
                   const bj::object config =
                       store.transaction([](StandinStore &s) { return serviceConfig(s, kStoreConfig); });
                   sendJson(res, storeAnswer(config));
               });

    routes.put("/commerce/config", [&store](const Caller &caller, const httplib::Request &req,
                                            httplib::Response &res) {
        if (!mayConfigureServices(caller, res))
            return;
        const std::optional<bj::object> body =
            readJsonObject(req, res, "The store settings must be an object.");
        if (!body)
            return;
        store.transaction([&](StandinStore &s) {
            // Starts from the saved record, so "lastOrderSync", which no update here names,
            // survives a change of settings.
            bj::object next = serviceConfig(s, kStoreConfig);
            if (!takeFlags(next, *body, {"wooEnabled"}, res) ||
                !takeTexts(next, *body, {"wooUrl", "wooKey", "wooSecret"}, res))
                return;
            // Judged on the merged copy, after takeTexts, so it covers the address that would
            // really be saved, whether it came with this request or was there before. Returning
            // here leaves the saved record as it was.
            if (!storeUrlReads(configText(next, "wooUrl"))) {
                sendError(res, 400, "\"wooUrl\" must be a web address starting with http:// or https://.");
                return;
            }
            s.putRecord(kServiceConfigKind, next);
            sendJson(res, bj::object{{"ok", true}});
        });
    });

    routes.post("/commerce/woo/sync-products",
                [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                    if (!mayManageBusiness(caller, res))
                        return;
                    store.transaction([&](StandinStore &s) {
                        // Only the test matters here; the 409 is already written when it fails.
                        if (!readyConnector(s, res))
                            return;
                        int64_t products = 0;
                        for (const bj::value &p : s.records("product")) {
                            const bj::value *active = p.as_object().if_contains("active");
                            // A product without "active" counts as active. Of three products, one
                            // with false and one without the member, two are counted.
                            if (!(active && active->is_bool() && !active->get_bool()))
                                ++products;
                        }
                        // Counted on its own, not narrowed here to the active products above.
                        const int64_t stock = int64_t(s.stockItems(std::nullopt).size());
                        sendJson(res, bj::object{{"products", products}, {"stock", stock}});
                    });
                });

    routes.post("/commerce/woo/import-orders",
                [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                    if (!mayManageBusiness(caller, res))
                        return;
                    store.transaction([&](StandinStore &s) {
                        // Read and write-back share one transaction, so the record written is the
                        // one just read plus the new time.
                        std::optional<bj::object> config = readyConnector(s, res);
                        if (!config)
                            return;
                        (*config)["lastOrderSync"] = isoUtc(nowSeconds());
                        // Happens only past the readiness check, so a refused import leaves the
                        // last time alone.
                        s.putRecord(kServiceConfigKind, *config);
                        sendJson(res, bj::object{{"imported", 0}, {"skipped", 0}});
                    });
                });
}

} // namespace tandivo::standin
