// Recorded sales documents for refunds and reprints: "/sales-orders" listed
// (newest first, by "type", by a part of "orderNo" in any letter case, by
// "customerId", and by "search": a part of the number or of the customer's
// name; "refundOfId": the refunds of one invoice) and one document by id. New documents come in as the "sales_order"
// kind (sales_order_document.cpp). Every document names the user who
// recorded it ("user": {"id","name"}).
#include "http_json.h"
#include "json_members.h"
#include "product_cost.h"
#include "product_records.h"
#include "routes.h"
#include "sales_documents.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The seeding writes under this kind and both routes read from it, so the three must keep to the
// same one.
constexpr std::string_view kSalesKind = "sales_order";

// A line as the service records a sale's: with what one cost when it was
// sold, so that its cost of goods does not follow later receipts.
bj::object lineOf(StandinStore &s, const bj::object &product, double quantity, double discountPct, double taxRate,
                  int n)
{
    // The product must have "basePrice", "id" and "name", since at() throws for a missing member;
    // a price that is no number counts as 0.
    const double price = tandivo::json::numberOf(product.at("basePrice")).value_or(0);
    // The amount before tax: 3 pieces at 10 with 10 percent off give 27. The tax rate is recorded
    // on the line but not added to "lineTotal".
    const double net = quantity * price * (1 - discountPct / 100);
    bj::object line{{"id", "line-" + std::to_string(n)},
                    {"productId", product.at("id")},
                    {"variantId", nullptr},
                    {"description", product.at("name")},
                    {"quantity", quantity},
                    {"unitPrice", price},
                    {"discountPct", discountPct},
                    {"taxRate", taxRate},
                    {"lineTotal", net}};
    // With no known cost the member is left out, so an unknown cost is not mistaken for a cost of
    // 0.
    if (const std::optional<double> cost = productUnitCost(s, textMember(product, "id").value_or("")))
        line["unitCost"] = *cost;
    return line;
}

// paidShare is the part of the total already paid, from 0 to 1: a share of 0.5 on a total of 80
// records 40 as paid and leaves the document "OPEN"; only a full share makes it "PAID".
bj::object demoDocument(std::string id, std::string orderNo, std::string type, bj::value customer,
                        bj::array lines, double paidShare, const bj::object &user, int64_t at)
{
    // A sale to nobody in particular has null in both "customerId" and "customer".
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
                   {"user", userReference(user)},
                   {"currency", "GHS"},
                   {"fxRate", 1}};
    // Has to come after the lines are in place and before the next line, which reads "total" with
    // at() and would throw without it.
    addDocumentTotals(doc);
    doc["amountPaid"] = tandivo::json::numberOf(doc.at("total")).value_or(0) * paidShare;
    return doc;
}

void seedDemoSales(SharedStore &store)
{
    store.transaction([](StandinStore &s) {
        if (s.record(kSalesNumbering, "seeded"))
            return;
        // The mark is written before the demo data is looked at, so a store that has too little of
        // it is not tried again at the next start.
        s.putRecord(kSalesNumbering, bj::object{{"id", "seeded"}, {"next", 1}});
        const bj::array products = s.records("product");
        const bj::array customers = s.records("customer");
        const std::optional<UserRecord> cashier = s.userById("user-cashier");
        const std::optional<UserRecord> admin = s.userById("user-admin");
        // The lines below use products 0 to 3, hence at least four. One customer is enough because
        // the index wraps round: with two customers, customers[2 % 2] is the first again.
        if (products.size() < 4 || customers.empty() || !cashier || !admin)
            return;
        const auto product = [&products](size_t i) { return products[i].as_object(); };
        // Taken once for all four documents, which lie 3 days, 2 days, 1 day and half a day back,
        // so their order by time is fixed.
        const int64_t now = nowSeconds();
        const int64_t day = 24 * 3600;
        s.putRecord(kSalesKind,
                    demoDocument("so-demo-1", "INV-1001", "INVOICE", nullptr,
                                 bj::array{lineOf(s, product(0), 2, 0, 15, 1), lineOf(s, product(1), 1, 0, 0, 2)},
                                 1, cashier->json, now - 3 * day));
        s.putRecord(kSalesKind, demoDocument("so-demo-2", "INV-1002", "INVOICE", customers[0],
                                             bj::array{lineOf(s, product(2), 3, 10, 15, 1),
                                                       lineOf(s, product(3), 1.5, 0, 15, 2),
                                                       lineOf(s, product(0), 1, 0, 15, 3)},
                                             0.5, admin->json, now - 2 * day));
        s.putRecord(kSalesKind,
                    demoDocument("so-demo-3", "QUO-1001", "QUOTATION", customers[1 % customers.size()],
                                 bj::array{lineOf(s, product(1), 4, 5, 0, 1)}, 0, admin->json, now - day));
        s.putRecord(kSalesKind, demoDocument("so-demo-4", "LAY-1001", "LAYBY", customers[2 % customers.size()],
                                             bj::array{lineOf(s, product(3), 2, 0, 15, 1)}, 0.25, cashier->json,
                                             now - day / 2));
    });
}

// Both sides are lowered, so "inv-10" finds "INV-1001". An empty needle is found in any text,
// which is why the callers test for an empty filter first.
bool containsText(std::string_view haystack, std::string_view needle)
{
    return lowerText(haystack).find(lowerText(needle)) != std::string::npos;
}

// Reads the name kept inside the document, not the customer's own record; a document without a
// customer gives an empty name, which no search text matches.
std::string customerNameOf(const bj::object &doc)
{
    const bj::value *c = doc.if_contains("customer");
    return c && c->is_object() ? textMember(c->as_object(), "name").value_or("") : "";
}

} // namespace

// The demo documents are stored before the routes are added, so the first list can already show
// them.
void addSalesDocumentRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    seedDemoSales(store);

    routes.get("/sales-orders", [&store, &streams = routes.streams()](
                                    const Caller &, const httplib::Request &req, httplib::Response &res) {
        // A parameter that was not sent reads as empty, and an empty one filters nothing.
        const std::string type = req.get_param_value("type");
        const std::string number = req.get_param_value("orderNo");
        const std::string search = trimmedText(req.get_param_value("search"));
        const std::string customerId = req.get_param_value("customerId");
        const std::string refundOf = req.get_param_value("refundOfId");
        // Captures copies, since the test goes along with the streamed rows and must not depend on
        // this handler's variables. The filters add up: "type=INVOICE" with "search=ama" keeps
        // only documents that meet both.
        const auto wanted = [=](const bj::object &o) {
            if (!refundOf.empty() && textMember(o, "refundOfId").value_or("") != refundOf)
                return false;
            if (!type.empty() && textMember(o, "type").value_or("") != type)
                return false;
            if (!number.empty() && !containsText(textMember(o, "orderNo").value_or(""), number))
                return false;
            if (!customerId.empty() && textMember(o, "customerId").value_or("") != customerId)
                return false;
            // The list's search: a part of the number or of the customer's name.
            return search.empty() || containsText(textMember(o, "orderNo").value_or(""), search) ||
                   containsText(customerNameOf(o), search);
        };
        // The list is read through a reader of its own on the store's file, outside
        // store.transaction. The reader is shared because the rows come from it and it must live
        // as long as they are being read.
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        // Newest first.
        Statement &rows = reader->records(kSalesKind, true);
        // Without a filter the rows go out with no test on each one.
        if (type.empty() && number.empty() && search.empty() && customerId.empty() && refundOf.empty())
            answer->list(storedRows(reader, rows));
        else
            answer->list(storedRowsWhere(reader, rows, wanted));
        // The answer is handed over here and must not be used afterwards.
        sendStreamed(res, std::move(answer));
    });
    // The id is a single path segment, but "/sales-orders/pending" fits this pattern too, so the
    // order in which the routes are tried matters.
    routes.get(R"(/sales-orders/([^/]+))",
               [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
                   const std::string id = req.matches[1].str();
                   // The document is copied out, so the answer is sent after the transaction has
                   // ended.
                   const std::optional<bj::object> doc =
                       store.transaction([&](StandinStore &s) { return s.record(kSalesKind, id); });
                   if (!doc) {
                       sendError(res, 404, "Not found.");
                       return;
                   }
                   sendJson(res, *doc);
               });
}

} // namespace tandivo::standin
