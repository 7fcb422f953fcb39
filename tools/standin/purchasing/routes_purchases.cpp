// What a user checks of purchases: "/purchases" (newest first; of one
// supplier with "supplierId"; only the bills still owed with "unpaid=1"),
// one purchase by id, and "/purchases/payments" (of one supplier with
// "supplierId", newest first, after what cancelled orders left to its
// credit). Receipts and payments come in as documents
// (purchase_receive_document.cpp, supplier_payment_document.cpp). A
// settlement across bills, a return of goods and a correction are posted
// straight and applied once per "clientUuid".
#include "http_json.h"
#include "json_members.h"
#include "purchase_orders.h"
#include "purchases.h"
#include "routes.h"

#include <httplib.h>

#include <algorithm>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

bj::array newestOf(StandinStore &s, std::string_view kind, const std::string &supplierId, bool owedOnly)
{
    bj::array out;
    for (const bj::value &v : s.records(kind)) {
        const bj::object &o = v.as_object();
        if (!supplierId.empty() && textMember(o, "supplierId").value_or("") != supplierId)
            continue;
        if (owedOnly && !isOwed(o))
            continue;
        out.push_back(v);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Applies the document once; a repeat of its UUID is answered with what it made then.
void postOnce(SharedStore &store, const DocumentKind &kind, const Caller &caller, const httplib::Request &req,
              httplib::Response &res, const std::optional<std::string> &purchaseId)
{
    std::optional<bj::object> body = readJsonObject(req, res, "The request must be an object.");
    if (!body)
        return;
    if (purchaseId)
        (*body)["purchaseId"] = *purchaseId;
    try {
        const Received r =
            store.transaction([&](StandinStore &s) { return receiveDocument(s, kind, caller, *body, ""); });
        sendJson(res, r.record, r.repeat ? 200 : 201);
    } catch (const Refusal &refusal) {
        sendError(res, refusal.status(), refusal.what());
    }
}

} // namespace

void addPurchaseRoutes(Routes &routes)
{
    addPurchaseOrderRoutes(routes);
    SharedStore &store = routes.store();
    routes.get("/purchases", [&store, &streams = routes.streams()](
                                 const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::string supplierId = req.get_param_value("supplierId");
        const bool owedOnly = req.get_param_value("unpaid") == "1";
        // Written as read from a snapshot, newest first: tens of thousands of receipts.
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        Statement &rows = reader->records(kPurchaseKind, true);
        if (supplierId.empty() && !owedOnly)
            answer->list(storedRows(reader, rows));
        else
            answer->list(storedRowsWhere(reader, rows, [=](const bj::object &o) {
                return (supplierId.empty() || textMember(o, "supplierId").value_or("") == supplierId) &&
                       (!owedOnly || isOwed(o));
            }));
        sendStreamed(res, std::move(answer));
    });
    routes.get("/purchases/payments",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string supplierId = req.get_param_value("supplierId");
                   sendJson(res, store.transaction([&](StandinStore &s) {
                       // A supplier's credit from cancelled orders comes first.
                       bj::array out = supplierId.empty() ? bj::array() : supplierCredits(s, supplierId);
                       for (bj::value &v : newestOf(s, kSupplierPaymentKind, supplierId, false))
                           out.push_back(std::move(v));
                       return out;
                   }));
               });
    static const DocumentKind settlement = supplierSettlementKind();
    static const DocumentKind giveBack = purchaseReturnKind();
    static const DocumentKind correction = purchaseCorrectionKind();
    routes.post("/purchases/settle", [&store](const Caller &caller, const httplib::Request &req,
                                              httplib::Response &res) {
        postOnce(store, settlement, caller, req, res, std::nullopt);
    });
    routes.post(R"(/purchases/([^/]+)/return)", [&store](const Caller &caller, const httplib::Request &req,
                                                         httplib::Response &res) {
        postOnce(store, giveBack, caller, req, res, req.matches[1].str());
    });
    routes.post(R"(/purchases/([^/]+)/correct)", [&store](const Caller &caller, const httplib::Request &req,
                                                          httplib::Response &res) {
        postOnce(store, correction, caller, req, res, req.matches[1].str());
    });
    routes.get(R"(/purchases/([^/]+))",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string id = req.matches[1].str();
                   const std::optional<bj::object> purchase =
                       store.transaction([&](StandinStore &s) { return s.record(kPurchaseKind, id); });
                   if (!purchase) {
                       sendError(res, 404, "Not found.");
                       return;
                   }
                   sendJson(res, *purchase);
               });
}

} // namespace tandivo::standin
