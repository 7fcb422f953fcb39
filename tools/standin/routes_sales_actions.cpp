// What the document view and customer payments do to recorded sales
// documents: the conversion of a quotation, deletion with a reason, the
// e-mailed receipt, and "/payments" against a document's balance. Cancelled
// and corrected documents are closed: a payment to one is refused.
#include "demo_sales_documents.h"
#include "http_json.h"
#include "json_members.h"
#include "order_numbers.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

// The slack for money sums held as doubles. It serves both the balance check and the choice of
// status, so a payment that leaves 0.0005 of a total open still makes the document "PAID".
constexpr double kTolerance = 0.001;

// A member that is missing or holds no readable number counts as 0: an order without "amountPaid"
// is taken as wholly unpaid.
double numberAt(const bj::object &o, std::string_view key)
{
    const bj::value *v = o.if_contains(key);
    return v ? tandivo::json::numberOf(*v).value_or(0) : 0;
}

// The status must match letter for letter. Refunded documents are not among the closed ones, and
// addPayment keeps their status.
bool isClosed(std::string_view status)
{
    return status == "CANCELLED" || status == "CORRECTED";
}

// Why the order takes no payment of `amount`, with the status to answer; none when it does.
std::optional<std::pair<int, std::string>> paymentRefusal(const bj::object &order, double amount)
{
    // Tested ahead of the status, so a quotation gets this reason whatever its status is.
    if (textMember(order, "type").value_or("") == "QUOTATION")
        return std::pair{409, std::string("A quotation takes no payment.")};
    if (isClosed(textMember(order, "status").value_or("")))
        return std::pair{409, std::string("This document is closed: it takes no payment.")};
    // With a total of 100 and 40 paid, the balance is 60: a payment of 60 passes and one of 60.01
    // is refused. The slack lets a full payment through when the subtraction comes out a hair too
    // low.
    if (amount > numberAt(order, "total") - numberAt(order, "amountPaid") + kTolerance)
        return std::pair{400, std::string("The amount is more than the balance.")};
    return std::nullopt;
}

// Changes only the object it is given: the caller has to ask paymentRefusal first and put the
// order back in the store afterwards.
void addPayment(bj::object &order, double amount)
{
    const double paid = numberAt(order, "amountPaid") + amount;
    const std::string status = textMember(order, "status").value_or("");
    order["amountPaid"] = paid;
    // A refund status stays while the paid sum grows, or the mark of the refund would be lost.
    // Otherwise the rest decides: with a total of 100 and 40 paid, 30 more gives "PARTIALLY_PAID"
    // and 60 more gives "PAID".
    if (status != "REFUNDED" && status != "PARTLY_REFUNDED")
        order["status"] = numberAt(order, "total") - paid > kTolerance ? "PARTIALLY_PAID" : "PAID";
}

// What the request alone can show is checked first. The order is then read, checked and written
// back in one transaction, so the balance tested is the one that changes.
void receivePayment(SharedStore &store, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The payment must be an object.");
    if (!body)
        return;
    const std::string orderId = textMember(*body, "salesOrderId").value_or("");
    const std::string method = textMember(*body, "method").value_or("");
    const std::string uuid = textMember(*body, "clientUuid").value_or("");
    const bj::value *amountValue = body->if_contains("amount");
    // A missing or unreadable amount becomes 0, which the check below refuses.
    const double amount = amountValue ? tandivo::json::numberOf(*amountValue).value_or(0) : 0;
    if (method != "cash" && method != "card" && method != "mobile_money" && method != "bank") {
        sendError(res, 400, "Unknown payment method.");
        return;
    }
    // Written as a negation so that a NaN, which compares false with everything, is refused too.
    if (!(amount > 0)) {
        sendError(res, 400, "The amount must be greater than 0.");
        return;
    }
    store.transaction([&](StandinStore &s) {
        std::optional<bj::object> order = s.record(kSalesOrderKind, orderId);
        if (!order) {
            sendError(res, 404, "Sales order not found.");
            return;
        }
        if (const auto refusal = paymentRefusal(*order, amount)) {
            sendError(res, refusal->first, refusal->second);
            return;
        }
        // A post that reached us before its queued copy arrives is taken once.
        if (!uuid.empty() && !s.addDocument(uuid, "payment", "", *body, nowSeconds())) {
            // Leaves before addPayment, so a repeated "clientUuid" does not raise "amountPaid" a
            // second time.
            sendJson(res, bj::object{{"clientUuid", uuid}, {"status", "duplicate-skipped"}});
            return;
        }
        addPayment(*order, amount);
        s.putRecord(kSalesOrderKind, *order);
        // The id goes into a copy made for the answer; addDocument was given the body without it.
        bj::object payment = *body;
        std::string id = "pay-";
        id.append(uuid.empty() ? std::to_string(nowSeconds()) : uuid);
        payment["id"] = id;
        sendJson(res, payment, 201);
    });
}

} // namespace

// Runs inside the caller's transaction and answers nobody: a payment that does not fit is dropped
// and the order stays as it was. It does not look at "clientUuid", so calling it twice with one
// payment adds the amount twice.
void applyQueuedPayment(StandinStore &s, const bj::object &payment)
{
    std::optional<bj::object> order =
        s.record(kSalesOrderKind, textMember(payment, "salesOrderId").value_or(""));
    const bj::value *amountValue = payment.if_contains("amount");
    const double amount = amountValue ? tandivo::json::numberOf(*amountValue).value_or(0) : 0;
    // The missing order has to be tested first, as paymentRefusal reads through it. Only whether
    // there is a refusal matters here, not its text or status.
    if (!order || !(amount > 0) || paymentRefusal(*order, amount))
        return;
    addPayment(*order, amount);
    s.putRecord(kSalesOrderKind, *order);
}

void addSalesActionRoutes(Routes &routes)
{
    // The handlers below keep this reference, so the store must outlive the routes.
    SharedStore &store = routes.store();

    routes.post(R"(/sales-orders/([^/]+)/convert-to-invoice)",
                [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                    const std::string id = req.matches[1].str();
                    store.transaction([&](StandinStore &s) {
                        std::optional<bj::object> order = s.record(kSalesOrderKind, id);
                        if (!order) {
                            sendError(res, 404, "Sales order not found.");
                            return;
                        }
                        // A converted document is an "INVOICE", so a second request stops here and
                        // draws no further number.
                        if (textMember(*order, "type").value_or("") != "QUOTATION") {
                            sendError(res, 409, "Only a quotation can be converted.");
                            return;
                        }
                        (*order)["type"] = "INVOICE";
                        (*order)["status"] = "CONFIRMED";
                        (*order)["orderNo"] = nextDocumentNumber(s, "INVOICE");
                        // The id, lines and amounts stay as they were: the invoice takes the
                        // quotation's place and is still found under the same id.
                        s.putRecord(kSalesOrderKind, *order);
                        sendJson(res, *order);
                    });
                });

    routes.del(R"(/sales-orders/([^/]+))", [&store](const Caller &caller, const httplib::Request &req,
                                                    httplib::Response &res) {
        const std::string id = req.matches[1].str();
        const std::optional<bj::object> body = readJsonObject(req, res, "The deletion must be an object.");
        if (!body)
            return;
        if (caller.role() != "ADMIN" && caller.role() != "MANAGER") {
            sendError(res, 403, "Only a manager can delete a document.");
            return;
        }
        // Trimmed before it is measured, so blanks cannot make up the minimum: "  ab  " counts as
        // 2 and is refused.
        const std::string reason = trimmedText(textMember(*body, "reason").value_or(""));
        if (reason.size() < 3 || reason.size() > 300) {
            sendError(res, 400, "Give a reason of 3 to 300 characters.");
            return;
        }
        store.transaction([&](StandinStore &s) {
            // The removal itself tells whether there was such a document, so no lookup is needed
            // before it.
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
                    // An "@" anywhere in the trimmed text is all that is asked of the address.
                    if (to.find('@') == std::string::npos) {
                        sendError(res, 400, "Enter a valid email address.");
                        return;
                    }
                    const bool known = store.transaction(
                        [&](StandinStore &s) { return s.record(kSalesOrderKind, id).has_value(); });
                    if (!known) {
                        sendError(res, 404, "Sales order not found.");
                        return;
                    }
                    // No mail leaves this handler; the answer repeats the trimmed address.
                    sendJson(res, bj::object{{"sent", true}, {"to", to}});
                });

    routes.post("/payments", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        receivePayment(store, req, res);
    });
}

} // namespace tandivo::standin
