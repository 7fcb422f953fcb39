// Recorded sales documents for refunds and reprints: "/sales-orders" listed
// (newest first, by "type", by a part of "orderNo" in any letter case, by
// "customerId", and by "search": a part of the number or of the customer's
// name), one document by id, and new documents posted straight to the service. A
// post is kept once per "clientUuid": a second copy (a retry after a lost
// answer) is answered with the first and stores nothing. A refund must name
// an invoice and at least one line with a quantity above 0, within what is
// left to refund of it ("refundOfId" lists an invoice's refunds); its lines
// go back into stock at its branch and the invoice is marked refunded. Every document names the user who recorded
// it ("user": {"id","name"}).
#include "http_json.h"
#include "json_members.h"
#include "order_numbers.h"
#include "product_records.h"
#include "refund_rules.h"
#include "routes.h"
#include "sales_documents.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kSalesKind = "sales_order";
constexpr std::string_view kSalesState = "sales_order_state";

bj::object userRef(const bj::object &user)
{
    return bj::object{{"id", user.contains("id") ? user.at("id") : bj::value(nullptr)},
                      {"name", user.contains("name") ? user.at("name") : bj::value(nullptr)}};
}

bj::object lineOf(const bj::object &product, double quantity, double discountPct, double taxRate, int n)
{
    const double price = tandivo::json::numberOf(product.at("basePrice")).value_or(0);
    const double net = quantity * price * (1 - discountPct / 100);
    return bj::object{{"id", "line-" + std::to_string(n)},
                      {"productId", product.at("id")},
                      {"variantId", nullptr},
                      {"description", product.at("name")},
                      {"quantity", quantity},
                      {"unitPrice", price},
                      {"discountPct", discountPct},
                      {"taxRate", taxRate},
                      {"lineTotal", net}};
}

// Subtotal, tax and total of the lines, before tax per line.
void addTotals(bj::object &doc)
{
    double subtotal = 0;
    double tax = 0;
    for (const bj::value &v : doc.at("lines").as_array()) {
        const bj::object &l = v.as_object();
        const double net = tandivo::json::numberOf(l.at("quantity")).value_or(0) *
                           tandivo::json::numberOf(l.at("unitPrice")).value_or(0) *
                           (1 - tandivo::json::numberOf(l.at("discountPct")).value_or(0) / 100);
        subtotal += net;
        tax += net * tandivo::json::numberOf(l.at("taxRate")).value_or(0) / 100;
    }
    doc["subtotal"] = subtotal;
    doc["taxTotal"] = tax;
    doc["total"] = subtotal + tax;
}

bj::object demoDocument(std::string id, std::string orderNo, std::string type, bj::value customer,
                        bj::array lines, double paidShare, const bj::object &user, int64_t at)
{
    bj::value customerId = customer.is_object() ? customer.as_object().at("id") : bj::value(nullptr);
    bj::object doc{{"id", id},
                   {"orderNo", orderNo},
                   {"type", type},
                   {"status", paidShare >= 1 ? "PAID" : "OPEN"},
                   {"branchId", "br-accra"},
                   {"customerId", customerId},
                   {"customer", customer},
                   {"createdAt", isoUtc(at)},
                   {"lines", std::move(lines)},
                   {"user", userRef(user)},
                   {"currency", "GHS"},
                   {"fxRate", 1}};
    addTotals(doc);
    doc["amountPaid"] = tandivo::json::numberOf(doc.at("total")).value_or(0) * paidShare;
    return doc;
}

void seedDemoSales(SharedStore &store)
{
    store.transaction([](StandinStore &s) {
        if (s.record(kSalesState, "seeded"))
            return;
        s.putRecord(kSalesState, bj::object{{"id", "seeded"}, {"next", 1}});
        const bj::array products = s.records("product");
        const bj::array customers = s.records("customer");
        const std::optional<UserRecord> cashier = s.userById("user-cashier");
        const std::optional<UserRecord> admin = s.userById("user-admin");
        if (products.size() < 4 || customers.empty() || !cashier || !admin)
            return;
        const auto product = [&products](size_t i) { return products[i].as_object(); };
        const int64_t now = nowSeconds();
        const int64_t day = 24 * 3600;
        s.putRecord(kSalesKind,
                    demoDocument("so-demo-1", "INV-1001", "INVOICE", nullptr,
                                 bj::array{lineOf(product(0), 2, 0, 15, 1), lineOf(product(1), 1, 0, 0, 2)},
                                 1, cashier->json, now - 3 * day));
        s.putRecord(kSalesKind, demoDocument("so-demo-2", "INV-1002", "INVOICE", customers[0],
                                             bj::array{lineOf(product(2), 3, 10, 15, 1),
                                                       lineOf(product(3), 1.5, 0, 15, 2),
                                                       lineOf(product(0), 1, 0, 15, 3)},
                                             0.5, admin->json, now - 2 * day));
        s.putRecord(kSalesKind,
                    demoDocument("so-demo-3", "QUO-1001", "QUOTATION", customers[1 % customers.size()],
                                 bj::array{lineOf(product(1), 4, 5, 0, 1)}, 0, admin->json, now - day));
        s.putRecord(kSalesKind, demoDocument("so-demo-4", "LAY-1001", "LAYBY", customers[2 % customers.size()],
                                             bj::array{lineOf(product(3), 2, 0, 15, 1)}, 0.25, cashier->json,
                                             now - day / 2));
    });
}

bool containsText(std::string_view haystack, std::string_view needle)
{
    return lowerText(haystack).find(lowerText(needle)) != std::string::npos;
}

std::string customerNameOf(const bj::object &doc)
{
    const bj::value *c = doc.if_contains("customer");
    return c && c->is_object() ? textMember(c->as_object(), "name").value_or("") : "";
}

// The refund's checks; the text of the first that fails, else "".
std::string refundProblem(StandinStore &s, const bj::object &body)
{
    const std::optional<std::string> of = textMember(body, "refundOfId");
    const std::optional<bj::object> invoice = of ? s.record(kSalesKind, *of) : std::nullopt;
    if (!invoice || textMember(*invoice, "type").value_or("") != "INVOICE")
        return "A refund must name an invoice.";
    const bj::value *lines = body.if_contains("lines");
    if (!lines || !lines->is_array() || lines->as_array().empty())
        return "A refund needs at least one line.";
    for (const bj::value &l : lines->as_array()) {
        const bj::object *o = l.if_object();
        const bj::value *q = o ? o->if_contains("quantity") : nullptr;
        const std::optional<double> quantity = q ? tandivo::json::numberOf(*q) : std::nullopt;
        if (!quantity || *quantity <= 0)
            return "Every refund line needs a quantity above 0.";
        for (const char *key : {"unitPrice", "discountPct", "taxRate"}) {
            const bj::value *v = o->if_contains(key);
            if (!v || !tandivo::json::numberOf(*v))
                return std::string("Every refund line needs a number \"") + key + "\".";
        }
    }
    return refundLimitProblem(s, *invoice, body);
}

void putBack(StandinStore &s, const bj::object &refund, const std::string &branchId)
{
    for (const bj::value &l : refund.at("lines").as_array()) {
        const bj::object &o = l.as_object();
        const std::optional<std::string> productId = textMember(o, "productId");
        if (!productId)
            continue;
        s.adjustStock(branchId, *productId, textMember(o, "variantId"),
                      tandivo::json::numberOf(o.at("quantity")).value_or(0));
    }
}

void record(SharedStore &store, const Caller &caller, const httplib::Request &req, httplib::Response &res)
{
    std::optional<bj::object> body = readJsonObject(req, res, "The sales document must be an object.");
    if (!body)
        return;
    if (isEditorDocument(*body)) {
        postSalesDocument(store, caller, req, res);
        return;
    }
    const std::string uuid = textMember(*body, "clientUuid").value_or("");
    store.transaction([&](StandinStore &s) {
        if (!uuid.empty()) {
            for (const bj::value &v : s.records(kSalesKind)) {
                if (textMember(v.as_object(), "clientUuid").value_or("") == uuid) {
                    sendJson(res, v, 200);
                    return;
                }
            }
        }
        const std::string type = textMember(*body, "type").value_or("INVOICE");
        if (type == "REFUND") {
            if (const std::string problem = refundProblem(s, *body); !problem.empty()) {
                sendError(res, 400, problem);
                return;
            }
        }
        bj::object doc = *body;
        doc["id"] = newRecordId("so-");
        doc["orderNo"] = nextDocumentNumber(s, type);
        doc["type"] = type;
        doc["status"] = type == "REFUND" ? "REFUNDED" : "OPEN";
        doc["createdAt"] = isoUtc(nowSeconds());
        doc["user"] = userRef(caller.user);
        if (!doc.contains("lines") || !doc.at("lines").is_array())
            doc["lines"] = bj::array();
        bj::array lines;
        int n = 0;
        for (bj::value &l : doc.at("lines").as_array()) {
            bj::object line = l.is_object() ? l.as_object() : bj::object();
            line["id"] = "line-" + std::to_string(++n);
            for (const char *key : {"quantity", "unitPrice", "discountPct", "taxRate"}) {
                const bj::value *v = line.if_contains(key);
                line[key] = v ? tandivo::json::numberOf(*v).value_or(0) : 0.0;
            }
            const double net = line.at("quantity").as_double() * line.at("unitPrice").as_double() *
                               (1 - line.at("discountPct").as_double() / 100);
            line["lineTotal"] = net;
            lines.push_back(std::move(line));
        }
        doc["lines"] = std::move(lines);
        const std::optional<std::string> customerId = textMember(doc, "customerId");
        const std::optional<bj::object> customer =
            customerId ? s.record("customer", *customerId) : std::nullopt;
        doc["customer"] = customer ? bj::value(*customer) : bj::value(nullptr);
        addTotals(doc);
        doc["amountPaid"] = type == "REFUND" ? doc.at("total") : bj::value(0);
        std::string branch = textMember(doc, "branchId").value_or(caller.branchId());
        if (branch.empty())
            branch = "br-accra";
        doc["branchId"] = branch;
        s.putRecord(kSalesKind, doc);
        if (type == "REFUND") {
            putBack(s, doc, branch);
            if (std::optional<bj::object> invoice = s.record(kSalesKind, *textMember(doc, "refundOfId"))) {
                (*invoice)["status"] = refundedStatus(s, *invoice);
                s.putRecord(kSalesKind, *invoice);
            }
        }
        sendJson(res, doc, 201);
    });
}

} // namespace

void addSalesDocumentRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    seedDemoSales(store);

    routes.get(
        "/sales-orders", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
            const std::string type = req.get_param_value("type");
            const std::string number = req.get_param_value("orderNo");
            const std::string search = trimmedText(req.get_param_value("search"));
            const std::string customerId = req.get_param_value("customerId");
            const std::string refundOf = req.get_param_value("refundOfId");
            bj::array found = store.transaction([&](StandinStore &s) {
                bj::array out;
                for (const bj::value &v : s.records(kSalesKind)) {
                    const bj::object &o = v.as_object();
                    if (!type.empty() && textMember(o, "type").value_or("") != type)
                        continue;
                    if (!number.empty() && !containsText(textMember(o, "orderNo").value_or(""), number))
                        continue;
                    if (!customerId.empty() && textMember(o, "customerId").value_or("") != customerId)
                        continue;
                    if (!refundOf.empty() && textMember(o, "refundOfId").value_or("") != refundOf)
                        continue;
                    // The list's search: a part of the number or of the customer's name.
                    if (!search.empty() && !containsText(textMember(o, "orderNo").value_or(""), search) &&
                        !containsText(customerNameOf(o), search))
                        continue;
                    out.push_back(v);
                }
                return out;
            });
            std::reverse(found.begin(), found.end());
            sendJson(res, found);
        });
    routes.get(R"(/sales-orders/([^/]+))",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string id = req.matches[1].str();
                   const std::optional<bj::object> doc =
                       store.transaction([&](StandinStore &s) { return s.record(kSalesKind, id); });
                   if (!doc) {
                       sendError(res, 404, "Not found.");
                       return;
                   }
                   sendJson(res, *doc);
               });
    routes.post("/sales-orders", [&store](const Caller &caller, const httplib::Request &req,
                                          httplib::Response &res) { record(store, caller, req, res); });
}

} // namespace tandivo::standin
