// What the document view does to recorded sales documents: the conversion
// of a quotation, deletion with a reason and the e-mailed receipt. Payments
// against a document's balance come in as the "payment" kind
// (payment_document.cpp).
#include "demo_sales_documents.h"
#include "http_json.h"
#include "json_members.h"
#include "order_numbers.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

namespace tandivo::standin {


void addSalesActionRoutes(Routes &routes)
{
    SharedStore &store = routes.store();

    // The pattern takes a single path segment as the id, which the handler reads from matches[1].
    routes.post(R"(/sales-orders/([^/]+)/convert-to-invoice)",
                [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                    const std::string id = req.matches[1].str();
                    // Reading the quotation, drawing the invoice number and saving happen in one
                    // transaction, so a number is drawn only after the document has passed both
                    // checks.
                    store.transaction([&](StandinStore &s) {
                        std::optional<bj::object> order = s.record(kSalesOrderKind, id);
                        if (!order) {
                            sendError(res, 404, "Sales order not found.");
                            return;
                        }
                        // This also stops a second conversion: after the first the type is
                        // "INVOICE", so a repeat gets 409 and draws no further number.
                        if (textMember(*order, "type").value_or("") != "QUOTATION") {
                            sendError(res, 409, "Only a quotation can be converted.");
                            return;
                        }
                        (*order)["type"] = "INVOICE";
                        (*order)["status"] = "CONFIRMED";
                        (*order)["orderNo"] = nextDocumentNumber(s, "INVOICE");
                        // Saved under the same id, so the invoice takes the quotation's place. Its
                        // lines stay as they were; the type, status and order number change.
                        s.putRecord(kSalesOrderKind, *order);
                        sendJson(res, *order);
                    });
                });

    routes.del(R"(/sales-orders/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                    httplib::Response &res) {
        const std::string id = req.matches[1].str();
        // The deletion carries a JSON body because a reason is required; without a readable object
        // the request ends here, before the role is looked at.
        const std::optional<bj::object> body = readJsonObject(req, res, "The deletion must be an object.");
        if (!body)
            return;
        if (caller.role() != "ADMIN" && caller.role() != "MANAGER") {
            sendError(res, 403, "Only a manager can delete a document.");
            return;
        }
        // Trimmed before it is measured, so spaces cannot make up the minimum length.
        const std::string reason = trimmedText(textMember(*body, "reason").value_or(""));
        if (reason.size() < 3 || reason.size() > 300) {
            sendError(res, 400, "Give a reason of 3 to 300 characters.");
            return;
        }
        store.transaction([&](StandinStore &s) {
            // removeRecord tells whether there was something to remove, so no separate lookup is
            // needed and deleting the same document twice gives 404 the second time.
            if (!s.removeRecord(kSalesOrderKind, id)) {
                sendError(res, 404, "Sales order not found.");
                return;
            }
            sendJson(res, bj::object{{"deleted", true}});
        });
    });

    routes.post(R"(/sales-orders/([^/]+)/email-receipt)",
                [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                    const std::string id = req.matches[1].str();
                    const std::optional<bj::object> body =
                        readJsonObject(req, res, "The request must be an object.");
                    if (!body)
                        return;
                    const std::string to = trimmedText(textMember(*body, "to").value_or(""));
                    // A light check that only asks for an @ sign; the customer routes use
                    // looksLikeEmail instead.
                    if (to.find('@') == std::string::npos) {
                        sendError(res, 400, "Enter a valid email address.");
                        return;
                    }
                    // Only whether the document exists leaves the transaction, since its contents
                    // are not needed for the answer.
                    const bool known = store.transaction(
                        [&](StandinStore &s) { return s.record(kSalesOrderKind, id).has_value(); });
                    if (!known) {
                        sendError(res, 404, "Sales order not found.");
                        return;
                    }
                    // The answer is the whole effect of this route: no mail is sent from here and
                    // nothing is written to the store.
                    sendJson(res, bj::object{{"sent", true}, {"to", to}});
                });
}

} // namespace tandivo::standin
