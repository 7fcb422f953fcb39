// "/sales-orders" of the document editor: the edit of a quotation, and
// "/correct": the recorded document marked corrected, its
// sale given back to stock, and a new document issued from the body, with
// each line's "variantId" as sent.
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "sale_stock.h"
#include "sales_documents.h"
#include "text_rules.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Same shape as the customer field errors, tied to "reason", so an editor can show the message
// beside that field.
void sendReasonError(httplib::Response &res, std::string_view message)
{
    sendJson(res,
             bj::object{{"error", bj::object{{"fieldErrors", bj::object{{"reason", bj::array{message}}}}}}},
             422);
}

// The recorded sale with every quantity turned round: what goes back to stock.
bj::object reversed(bj::object record)
{
    // Works on a copy, so the stored document keeps its quantities. A record without a list of
    // lines comes back unchanged.
    if (bj::value *lines = record.if_contains("lines"); lines && lines->is_array()) {
        for (bj::value &line : lines->get_array()) {
            // contains is asked before the [] access, because [] on a JSON object would add a null
            // "quantity" to a line that has none. A quantity of 3 becomes -3.
            if (bj::object *l = line.if_object();
                l && l->contains("quantity") && (*l)["quantity"].is_number())
                (*l)["quantity"] = -(*l)["quantity"].to_number<double>();
        }
    }
    return record;
}

} // namespace

namespace {

void update(SharedStore &store, const Caller &caller, const httplib::Request &req, httplib::Response &res)
{
    const std::string id = req.matches[1].str();
    const std::optional<bj::object> body = readJsonObject(req, res, "The document must be an object.");
    if (!body)
        return;
    store.transaction([&](StandinStore &s) {
        const std::optional<bj::object> old = s.record(kSalesOrderKind, id);
        if (!old) {
            sendError(res, 404, "Not found.");
            return;
        }
        // Editing in place involves no stock movement, so it is kept to quotations; other types go
        // through correct, which settles the stock.
        if (textMember(*old, "type").value_or("") != "QUOTATION") {
            sendError(res, 400, "Only a quotation is edited in place; correct other documents.");
            return;
        }
        if (const std::optional<std::string> problem = salesDocumentProblem(s, *body, caller)) {
            sendError(res, 400, *problem);
            return;
        }
        // The record is rebuilt from the body under the old id and order number, so it replaces
        // the quotation and its number stays the same.
        bj::object record =
            salesDocumentRecord(s, caller, *body, id, textMember(*old, "orderNo").value_or(""));
        // The rebuilt record would otherwise not keep the time the quotation was first made.
        record["createdAt"] = old->at("createdAt");
        s.putRecord(kSalesOrderKind, record);
        sendJson(res, record);
    });
}

void correct(SharedStore &store, const Caller &caller, const httplib::Request &req, httplib::Response &res)
{
    const std::string id = req.matches[1].str();
    const std::optional<bj::object> body = readJsonObject(req, res, "The correction must be an object.");
    if (!body)
        return;
    // Checked before the transaction starts, so a missing reason is refused without touching the
    // store.
    const std::string reason = trimmedText(textMember(*body, "reason").value_or(""));
    if (reason.size() < 3 || reason.size() > 300) {
        sendReasonError(res, "Give a reason of 3 to 300 characters.");
        return;
    }
    store.transaction([&](StandinStore &s) {
        std::optional<bj::object> old = s.record(kSalesOrderKind, id);
        if (!old) {
            sendError(res, 404, "Not found.");
            return;
        }
        const std::string type = textMember(*old, "type").value_or("");
        if (type == "QUOTATION") {
            sendError(res, 400, "A quotation is edited, not corrected.");
            return;
        }
        // Without this check, correcting the same document twice would give its sale back to stock
        // twice.
        if (textMember(*old, "status").value_or("") == "CORRECTED") {
            sendError(res, 409, "This document was corrected already.");
            return;
        }
        // The new document is checked before anything is written, so a refused correction leaves
        // both the old document and the stock as they were.
        if (const std::optional<std::string> problem = salesDocumentProblem(s, *body, caller)) {
            sendError(res, 400, *problem);
            return;
        }
        // The new number extends the old one: "A-7" becomes "A-7-C", and correcting that document
        // in turn gives "A-7-C-C".
        bj::object issued = salesDocumentRecord(s, caller, *body, newRecordId("so-"),
                                                textMember(*old, "orderNo").value_or("") + "-C");
        // Set after the record is built, so the type follows the corrected document whatever the
        // body asks for.
        issued["type"] = type;
        issued["correctionOf"] = id;
        issued["reason"] = reason;
        // Taking negative quantities puts the old sale back. With 3 sold and corrected to 2, this
        // returns 3 and the later call takes 2, leaving one more in stock. Both calls use the
        // caller's branch.
        takeSaleFromStock(s, reversed(*old), caller.branchId());
        (*old)["status"] = "CORRECTED";
        (*old)["correctedBy"] = issued["id"];
        // The two records point at each other through "correctedBy" and "correctionOf", so both
        // are saved in the same transaction.
        s.putRecord(kSalesOrderKind, *old);
        s.putRecord(kSalesOrderKind, issued);
        takeSaleFromStock(s, issued, caller.branchId());
        sendJson(res, issued, 201);
    });
}

} // namespace

void addSalesOrderRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.put(R"(/sales-orders/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   update(store, caller, req, res);
               });
    routes.post(R"(/sales-orders/([^/]+)/correct)",
                [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                    correct(store, caller, req, res);
                });
}

} // namespace tandivo::standin
