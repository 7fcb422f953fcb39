// What a user checks of purchases: "/purchases" (newest first; of one
// supplier with "supplierId"; only the bills still owed with "unpaid=1"),
// one purchase by id, and "/purchases/payments" (of one supplier with
// "supplierId", newest first). Receipts and payments come in as documents
// (purchase_receive_document.cpp, supplier_payment_document.cpp).
#include "http_json.h"
#include "json_members.h"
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

} // namespace

void addPurchaseRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/purchases", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::string supplierId = req.get_param_value("supplierId");
        const bool owedOnly = req.get_param_value("unpaid") == "1";
        sendJson(res, store.transaction(
                          [&](StandinStore &s) { return newestOf(s, kPurchaseKind, supplierId, owedOnly); }));
    });
    routes.get("/purchases/payments",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string supplierId = req.get_param_value("supplierId");
                   sendJson(res, store.transaction([&](StandinStore &s) {
                       return newestOf(s, kSupplierPaymentKind, supplierId, false);
                   }));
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
