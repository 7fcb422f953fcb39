// Where documents come in: each served kind's direct post ("/sales-orders",
// "/payments", "/stock/adjustments", "/purchases/receive", "/purchases/pay",
// "/cash/entries") and the outbox upload "/sync/push", through the one
// handler of the kind (document_kinds.h). A repeated direct post is answered
// 200 with the record the first copy made; an upload of a document seen
// before is "duplicate-skipped". An uploaded document of a kind the
// stand-in does not serve is left out of the results, which the clients
// take as "send it again later": it waits in their outbox, not refused,
// until a stand-in that serves it takes it. PUT "/standin/documents"
// {"unserved": [entity, ...]} makes the stand-in act as if it did not serve
// those kinds (a test of that wait).
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "value_rules.h"
#include "routes.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <mutex>
#include <set>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr size_t kMaxUpload = 100;

// The kinds the stand-in acts as if it did not serve.
struct Unserved
{
    std::mutex mutex;
    std::set<std::string, std::less<>> entities;

    bool has(std::string_view entity)
    {
        std::lock_guard lock(mutex);
        return entities.count(entity) > 0;
    }
};

bj::object result(std::string_view clientUuid, std::string_view status, std::string_view error = {})
{
    bj::object r{{"clientUuid", clientUuid}, {"status", status}};
    if (!error.empty())
        r["error"] = error;
    return r;
}

// One uploaded document's result; none for a kind that is not served.
std::optional<bj::object> uploadOne(SharedStore &store, Unserved &unserved, const Caller &caller,
                                    const bj::value &item)
{
    const bj::object *o = item.if_object();
    const bj::value *payloadValue = o ? o->if_contains("payload") : nullptr;
    const bj::object *payload = payloadValue ? payloadValue->if_object() : nullptr;
    if (!payload)
        return result("", "rejected", "The document has no payload object.");
    const bj::value *uuidValue = payload->if_contains("clientUuid");
    const std::string uuid = uuidValue ? tandivo::json::textForm(*uuidValue).toStdString() : std::string();
    const bj::value *entityValue = o->if_contains("entity");
    const std::string entity =
        entityValue ? tandivo::json::textForm(*entityValue).toStdString() : std::string();
    const DocumentKind *kind = servedKind(entity);
    if (!kind || unserved.has(entity))
        return std::nullopt;
    if (std::optional<std::string> why = impossibleValue(item))
        return result(uuid, "rejected", *why);
    if (std::optional<std::string> why = fractionOfACent(item))
        return result(uuid, "rejected", *why);
    if (kind->uploadsAsked && kind->mayPostDirectly && !kind->mayPostDirectly(caller))
        return result(uuid, "rejected", kind->refusedText);
    const bj::value *deviceValue = o->if_contains("deviceId");
    const std::string deviceId =
        deviceValue && !deviceValue->is_null() ? tandivo::json::textForm(*deviceValue).toStdString() : "";
    try {
        const Received r = store.transaction(
            [&](StandinStore &s) { return receiveDocument(s, *kind, caller, *payload, deviceId); });
        return result(uuid, r.repeat ? "duplicate-skipped" : "applied");
    } catch (const Refusal &refusal) {
        return result(uuid, "rejected", refusal.what());
    }
}

void push(SharedStore &store, Unserved &unserved, const Caller &caller, const httplib::Request &req,
          httplib::Response &res)
{
    const std::optional<bj::array> items = readJsonBatch(req, res, "The upload must be a list of documents.");
    if (!items)
        return;
    if (items->size() > kMaxUpload) {
        sendError(res, 400, "At most 100 documents per upload.");
        return;
    }
    bj::array results;
    for (const bj::value &item : *items) {
        if (std::optional<bj::object> r = uploadOne(store, unserved, caller, item))
            results.push_back(std::move(*r));
    }
    sendJson(res, bj::object{{"results", std::move(results)}});
}

void postDirect(SharedStore &store, Unserved &unserved, const DocumentKind &kind, const Caller &caller,
                const httplib::Request &req, httplib::Response &res)
{
    if (unserved.has(kind.entity)) {
        sendError(res, 404, "Not found.");
        return;
    }
    if (kind.mayPostDirectly && !kind.mayPostDirectly(caller)) {
        sendError(res, 403, std::string(kind.refusedText));
        return;
    }
    const std::optional<bj::object> body = readJsonObject(req, res, "The document must be an object.");
    if (!body)
        return;
    try {
        const Received r =
            store.transaction([&](StandinStore &s) { return receiveDocument(s, kind, caller, *body, ""); });
        sendJson(res, r.record, r.repeat ? 200 : 201);
    } catch (const Refusal &refusal) {
        sendError(res, refusal.status(), refusal.what());
    }
}

void setUnserved(Unserved &unserved, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The setting must be an object.");
    if (!body)
        return;
    const bj::value *list = body->if_contains("unserved");
    std::set<std::string, std::less<>> entities;
    for (const bj::value &v : list && list->is_array() ? list->get_array() : bj::array()) {
        if (!v.is_string() || !servedKind(v.get_string())) {
            sendError(res, 400, "\"unserved\" must list entities the stand-in serves.");
            return;
        }
        entities.emplace(v.get_string());
    }
    if (!list || !list->is_array()) {
        sendError(res, 400, "\"unserved\" must be a list.");
        return;
    }
    bj::array named;
    for (const std::string &e : entities)
        named.emplace_back(e);
    std::lock_guard lock(unserved.mutex);
    unserved.entities = std::move(entities);
    sendJson(res, bj::object{{"unserved", std::move(named)}});
}

} // namespace

void addDocumentRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    auto unserved = std::make_shared<Unserved>();
    for (const DocumentKind &kind : servedKinds()) {
        routes.post(std::string(kind.path),
                    [&store, unserved, &kind](const Caller &caller, const httplib::Request &req,
                                              httplib::Response &res) {
                        postDirect(store, *unserved, kind, caller, req, res);
                    });
    }
    routes.post("/sync/push",
                [&store, unserved](const Caller &caller, const httplib::Request &req,
                                   httplib::Response &res) { push(store, *unserved, caller, req, res); });
    routes.put("/standin/documents",
               [unserved](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   setUnserved(*unserved, req, res);
               });
    // A tool for tests: what the service holds, optionally of one entity.
    routes.get("/sync/documents", [&store](const Caller &, const httplib::Request &req,
                                           httplib::Response &res) {
        std::optional<std::string> entity;
        if (!req.get_param_value("entity").empty())
            entity = req.get_param_value("entity");
        sendJson(res, bj::object{{"documents",
                                  store.transaction([&](StandinStore &s) { return s.documents(entity); })}});
    });
}

} // namespace tandivo::standin
