/*
 * Builds a fixed set of sales documents and puts them into the store as finished records. A local
 * table holds the bare figures; documentOf turns a row into the stored JSON, working out line
 * amounts, tax and totals and embedding a copy of the customer. Because that copy is taken from
 * the store at this moment, the customers have to be added before the documents are.
 */
#include "demo_sales_documents.h"

#include "routes.h"
#include "text_rules.h"

namespace tandivo::standin {

namespace {

// The unit price is before tax; taxRate is a percentage that is added on top of it.
struct DemoLine
{
    std::string_view description;
    double quantity;
    double unitPrice;
    double taxRate;
};

// The views and the line list own nothing. They refer to literals and to arrays that live as long
// as the table built from them, so a row must not outlive that table.
struct DemoDocument
{
    std::string_view id, orderNo, type, status, customerId;
    double paid;
    // Counted back from the moment of seeding in steps of 24 hours, so the documents look recent
    // whenever the demo is set up.
    int daysAgo;
    std::initializer_list<DemoLine> lines;
};

bj::object documentOf(StandinStore &s, const DemoDocument &d)
{
    bj::array lines;
    double subtotal = 0, tax = 0;
    // Numbers the lines from 1 for their ids, such as "so-q1-l1".
    int n = 0;
    for (const DemoLine &l : d.lines) {
        const double amount = l.quantity * l.unitPrice;
        subtotal += amount;
        // Tax follows the line's own rate. For INV-0003, 3 x 320 = 960 at 15% gives 144 and 10 x
        // 55 = 550 at 0% gives none, so the subtotal is 1510 and the total 1654.
        tax += amount * l.taxRate / 100;
        lines.push_back(bj::object{{"id", std::string(d.id) + "-l" + std::to_string(++n)},
                                   {"productId", "prod-demo"},
                                   {"variantId", nullptr},
                                   {"description", l.description},
                                   {"quantity", l.quantity},
                                   {"unitPrice", l.unitPrice},
                                   {"discountPct", 0},
                                   {"taxRate", l.taxRate},
                                   {"lineTotal", amount}});
    }
    // Stays null for a sale without a customer and for an id the store does not know; in the
    // second case customerId is still written.
    bj::value customer = nullptr;
    if (!d.customerId.empty())
        if (std::optional<bj::object> c = s.record("customer", d.customerId))
            customer = *c;
    return bj::object{{"id", d.id},
                      {"orderNo", d.orderNo},
                      {"type", d.type},
                      {"status", d.status},
                      {"branchId", "br-accra"},
                      {"customerId", d.customerId.empty() ? bj::value(nullptr) : bj::value(d.customerId)},
                      {"customer", std::move(customer)},
                      {"subtotal", subtotal},
                      {"taxTotal", tax},
                      {"total", subtotal + tax},
                      {"amountPaid", d.paid < 0 ? subtotal + tax : d.paid},
                      {"currency", "GHS"},
                      {"fxRate", 1},
                      {"createdAt", isoUtc(nowSeconds() - int64_t(d.daysAgo) * 86400)},
                      {"user", bj::object{{"id", "user-admin"}, {"name", "Akosua Mensah"}}},
                      {"lines", std::move(lines)}};
}

} // namespace

void seedDemoSalesDocuments(StandinStore &store)
{
    // A paid amount below 0 stands for "paid in full".
    const DemoDocument documents[] = {
        {"so-q1",
         "QUO-0001",
         "QUOTATION",
         "DRAFT",
         "cust-001",
         0,
         1,
         {{"Office chair", 4, 450, 15}, {"Standing desk", 2, 1850, 15}}},
        {"so-i1",
         "INV-0001",
         "INVOICE",
         "CONFIRMED",
         "cust-003",
         0,
         2,
         {{"Rice 25kg bag", 20, 390, 0}, {"Cooking oil 5L", 12, 145, 0}}},
        {"so-i2", "INV-0002", "INVOICE", "PAID", "cust-002", -1, 3, {{"Wireless mouse", 2, 85, 15}}},
        {"so-i3",
         "INV-0003",
         "INVOICE",
         "PARTIALLY_PAID",
         "cust-005",
         300,
         4,
         {{"Printer toner", 3, 320, 15}, {"A4 paper ream", 10, 55, 0}}},
        {"so-i4", "INV-0004", "INVOICE", "CANCELLED", "cust-004", 0, 5, {{"USB cable", 5, 25, 0}}},
        {"so-i5", "INV-0005", "INVOICE", "CORRECTED", "cust-003", 0, 6, {{"Sugar 50kg bag", 10, 610, 0}}},
        {"so-i6", "INV-0006", "INVOICE", "REFUNDED", "", -1, 7, {{"Desk lamp", 1, 120, 15}}},
        {"so-l1", "LAY-0001", "LAYBY", "PARTIALLY_PAID", "cust-004", 500, 8, {{"Refrigerator", 1, 4200, 15}}},
    };
    for (const DemoDocument &d : documents)
        store.putRecord(kSalesOrderKind, documentOf(store, d));
}

} // namespace tandivo::standin
