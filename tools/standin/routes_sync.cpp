/*
 * Serves the tills' exchange of data: a pull hands out products, customers and stock, and a push
 * takes a list of documents made on a device. Each uploaded document goes through applyOne in its
 * own transaction, where it is checked, stored under its client UUID and only then given its
 * effects on sales, stock or balances. The answer holds one result per document, in the order of
 * the upload, so a device can tell which were applied, skipped as duplicates or rejected.
 */
#include "demo_sales_documents.h"
#include "http_json.h"
#include "product_records.h"
#include "routes.h"
#include "sale_stock.h"
#include "sales_documents.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>
#include <array>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The refusal in push spells this number out in its text, so the two must change together.
constexpr size_t kMaxUpload = 100;
// Compared exactly with the upload's entity. The size must match the list: a spare place would
// hold an empty name, and a document without an entity would then pass as known.
constexpr std::array<std::string_view, 6> kEntities{
    "sales_order", "payment", "stock_adjustment", "purchase_receive", "supplier_payment", "cash_entry"};

// A parameter given without a value counts as absent, so "?branchId=" asks the same as no
// branchId.
std::optional<std::string> queryValue(const httplib::Request &req, const char *name)
{
    if (!req.has_param(name) || req.get_param_value(name).empty())
        return std::nullopt;
    return req.get_param_value(name);
}

bj::object result(std::string_view clientUuid, std::string_view status, std::string_view error = {})
{
    bj::object r{{"clientUuid", clientUuid}, {"status", status}};
    if (!error.empty())
        r["error"] = error;
    return r;
}

// One uploaded document: stored once by its client UUID; a sale also moves stock.
bj::object applyOne(StandinStore &s, const Caller &caller, const bj::value &item)
{
    // Each step passes a null pointer on, so an item that isn't an object, lacks a payload or has
    // a payload of another type ends in the same rejection. Past that check o can't be null.
    const bj::object *o = item.if_object();
    const bj::value *payloadValue = o ? o->if_contains("payload") : nullptr;
    const bj::object *payload = payloadValue ? payloadValue->if_object() : nullptr;
    if (!payload)
        return result("", "rejected", "The document has no payload object.");
    const bj::value *uuidValue = payload->if_contains("clientUuid");
    // A clientUuid of the wrong type is echoed in its text form, so the sender can still find the
    // document the rejection is about.
    if (!uuidValue || !uuidValue->is_string() || uuidValue->get_string().empty())
        return result(uuidValue ? tandivo::json::textForm(*uuidValue).toStdString() : std::string(),
                      "rejected", "The document has no clientUuid.");
    const std::string_view uuid = uuidValue->get_string();
    const bj::value *entityValue = o->if_contains("entity");
    const std::string entity =
        entityValue ? tandivo::json::textForm(*entityValue).toStdString() : std::string();
    if (std::find(kEntities.begin(), kEntities.end(), entity) == kEntities.end())
        return result(uuid, "rejected", "Unknown entity \"" + entity + "\".");
    const bj::value *deviceValue = o->if_contains("deviceId");
    const std::string deviceId =
        deviceValue && !deviceValue->is_null() ? tandivo::json::textForm(*deviceValue).toStdString() : "";

    // A document of the editor, posted before, is known by the record it made.
    const bool editorDocument = entity == "sales_order" && isEditorDocument(*payload);
    // Comes before the checks below, so that a repeat is skipped and not judged against a store
    // that already holds its first copy.
    if (editorDocument && salesDocumentByUuid(s, uuid))
        return result(uuid, "duplicate-skipped");
    // Checks run before anything is stored. A rejected document leaves its UUID unused, so it can
    // be uploaded again once corrected.
    if (editorDocument) {
        if (const std::optional<std::string> problem = salesDocumentProblem(s, *payload, caller))
            return result(uuid, "rejected", *problem);
    }
    if (entity == "sales_order" && !editorDocument) {
        if (const std::optional<std::string> problem = discountLimitProblem(caller, *payload))
            return result(uuid, "rejected", *problem);
    }
    // Storing also detects the repeat: false means the UUID is already held, and returning here
    // keeps stock and balances from being moved a second time. The effects below must stay after
    // this line.
    if (!s.addDocument(uuid, entity, deviceId, *payload, nowSeconds()))
        return result(uuid, "duplicate-skipped");
    if (editorDocument)
        addSalesDocument(s, caller, *payload);
    else if (entity == "sales_order")
        takeSaleFromStock(s, *payload, branchFor(s, caller.branchId()));
    // Entities other than sales orders and payments have no effect here beyond being stored.
    if (entity == "payment")
        applyQueuedPayment(s, *payload);
    return result(uuid, "applied");
}

void push(SharedStore &store, const Caller &caller, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<bj::array> items = readJsonArray(req, res, "The upload must be a list of documents.");
    if (!items)
        return;
    // Tested before the loop, so an upload that is too long is refused whole with none of it
    // applied.
    if (items->size() > kMaxUpload) {
        sendError(res, 400, "At most 100 documents per upload.");
        return;
    }
    // One transaction per document lets a rejected one stand beside applied ones. The order
    // matters: a later document sees what earlier ones stored, so a payment can follow its sale in
    // the same upload.
    bj::array results;
    for (const bj::value &item : *items)
        results.push_back(store.transaction([&](StandinStore &s) { return applyOne(s, caller, item); }));
    sendJson(res, bj::object{{"results", std::move(results)}});
}

} // namespace

void addSyncRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/sync/pull", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::optional<std::string> branchId = queryValue(req, "branchId");
        // The three lists are read in one transaction so they fit together. The branch narrows
        // only the stock items; products and customers come in full.
        sendJson(res, store.transaction([&](StandinStore &s) {
            return bj::object{{"products", s.records("product")},
                              {"customers", s.records("customer")},
                              {"stockItems", s.stockItems(branchId)}};
        }));
    });
    routes.post("/sync/push", [&store](const Caller &caller, const httplib::Request &req,
                                       httplib::Response &res) { push(store, caller, req, res); });
    // A tool for tests: what the service holds, optionally of one entity.
    routes.get("/sync/documents", [&store](const Caller &, const httplib::Request &req,
                                           httplib::Response &res) {
        const std::optional<std::string> entity = queryValue(req, "entity");
        sendJson(res, bj::object{{"documents",
                                  store.transaction([&](StandinStore &s) { return s.documents(entity); })}});
    });
}

} // namespace tandivo::standin
