// "/payment-config": which gateway takes online payments and each gateway's
// credentials. The stand-in has no public address, so no gateway could call
// it back: it says so, and gives no callback address. The default Hubtel
// addresses it reports are pages of its own.
#include "http_json.h"
#include "routes.h"
#include "service_config.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {


// The stand-in's own address as the client reached it (never the Host header).
std::string paymentConfigBase(const httplib::Request &req)
{
    // An IPv6 address contains colons itself; the brackets added below keep them apart from the
    // colon before the port.
    const bool v6 = req.local_addr.find(':') != std::string::npos;
    std::string base = "http://";
    base.append(v6 ? "[" + req.local_addr + "]" : req.local_addr)
        .append(":")
        .append(std::to_string(req.local_port));
    return base;
}

// Builds the client's view of the payment settings. The Hubtel client ID and secret and the
// expressPay API key appear only as "has..." flags; the request is needed just for the default
// addresses.
bj::object paymentAnswer(const bj::object &config, const httplib::Request &req)
{
    bj::object out;
    // Left out when no gateway has been chosen, unlike the flags below, which are set in either
    // case.
    if (const bj::value *provider = config.if_contains("provider"))
        out["provider"] = *provider;
    for (const auto &[key, value] : publicMembers(config, {"hubtelMerchantAccount", "hubtelCheckoutUrl",
                                                           "hubtelReceiveUrl", "expresspayMerchantId"}))
        out[key] = value;
    const bj::value *live = config.if_contains("expresspayLive");
    // Anything but a stored boolean true reads as false, so live mode has to be switched on
    // explicitly.
    out["expresspayLive"] = live && live->is_bool() && live->get_bool();
    out["publicUrlSet"] = false;
    out["callbackUrl"] = "";
    const std::string base = paymentConfigBase(req);
    const std::string checkout = configText(config, "hubtelCheckoutUrl");
    const std::string receive = configText(config, "hubtelReceiveUrl");
    out["effectiveCheckoutUrl"] = checkout.empty() ? base + "/standin/hubtel/checkout" : checkout;
    // "{merchant}" goes out literally as a placeholder; nothing here replaces it. A saved address
    // is passed on unchanged.
    out["effectiveReceiveUrl"] = receive.empty() ? base + "/standin/hubtel/receive/{merchant}" : receive;
    out["hasHubtelClientId"] = hasConfigText(config, "hubtelClientId");
    out["hasHubtelClientSecret"] = hasConfigText(config, "hubtelClientSecret");
    out["hasExpresspayApiKey"] = hasConfigText(config, "expresspayApiKey");
    // The two addresses do not count, since an empty one has a default. All three credentials are
    // needed: with the merchant account and client ID saved but no secret, this stays false.
    out["hubtelConfigured"] = hasConfigText(config, "hubtelMerchantAccount") &&
                              hasConfigText(config, "hubtelClientId") &&
                              hasConfigText(config, "hubtelClientSecret");
    // Judged apart from "provider", so a gateway can be configured without being the chosen one,
    // or chosen before it is configured.
    out["expresspayConfigured"] =
        hasConfigText(config, "expresspayMerchantId") && hasConfigText(config, "expresspayApiKey");
    return out;
}

// The gateway of an update: absent is fine, else "hubtel" or "expresspay".
bool takeProvider(bj::object &next, const bj::object &update, httplib::Response &res)
{
    const bj::value *v = update.if_contains("provider");
    if (!v)
        return true;
    // The match is exact: "Hubtel" with a capital is refused, and so is null, so a choice once
    // made can be changed but not removed by this route.
    if (v->is_string() && (v->get_string() == "hubtel" || v->get_string() == "expresspay")) {
        next["provider"] = *v;
        return true;
    }
    sendError(res, 400, "\"provider\" must be \"hubtel\" or \"expresspay\".");
    return false;
}

} // namespace

void addPaymentSettingsRoutes(Routes &routes)
{
    SharedStore &store = routes.store();

    routes.get("/payment-config",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!mayConfigureServices(caller, res))
                       return;
                   // Only the read needs the store; the answer is put together from the copy.
                   const bj::object config =
                       store.transaction([](StandinStore &s) { return serviceConfig(s, kPaymentConfig); });
                   sendJson(res, paymentAnswer(config, req));
               });

    routes.put("/payment-config",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!mayConfigureServices(caller, res))
                       return;
                   const std::optional<bj::object> body =
                       readJsonObject(req, res, "The payment settings must be an object.");
                   if (!body)
                       return;
                   store.transaction([&](StandinStore &s) {
                       // Changes gather in this copy, and what the update leaves out of "provider"
                       // keeps its saved value.
                       bj::object next = serviceConfig(s, kPaymentConfig);
                       // Each step answers for its own refusal, and the || chain ends at the first
                       // one, so the response carries a single error. Since the copy is then
                       // dropped, a wrong "expresspayLive" also discards the provider and texts
                       // accepted before it.
                       if (!takeProvider(next, *body, res) ||
                           !takeTexts(next, *body,
                                      {"hubtelMerchantAccount", "hubtelClientId", "hubtelClientSecret",
                                       "hubtelCheckoutUrl", "hubtelReceiveUrl", "expresspayMerchantId",
                                       "expresspayApiKey"},
                                      res) ||
                           !takeFlags(next, *body, {"expresspayLive"}, res))
                           return;
                       // Reached only when all three steps have accepted the update; it stores the
                       // merged record, not the bare request.
                       s.putRecord(kServiceConfigKind, next);
                       sendJson(res, bj::object{{"ok", true}});
                   });
               });
}

} // namespace tandivo::standin
