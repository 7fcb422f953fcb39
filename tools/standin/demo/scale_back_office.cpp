// The back office at shop size (demo_scale.h): the shop's suppliers, its
// orders still awaiting delivery, goods received from the demo's suppliers
// over the past year (some paid on delivery, some paid a week later, some
// still owed) and the petty cash book's money in and out with a move to the
// bank now and then. All go through the stand-in's own document
// kinds, so stock, costs, bills and balances follow as they do for a user's.
#include "cash_books.h"
#include "demo_scale.h"
#include "document_kinds.h"
#include "json_members.h"
#include "purchase_orders.h"
#include "purchases.h"
#include "text_rules.h"

#include "core/json_convert.h"
#include "core/money.h"

#include <algorithm>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr int64_t kScaleDay = 24 * 3600;

Caller scaleOwner(StandinStore &s)
{
    const std::optional<UserRecord> admin = s.userById("user-admin");
    if (admin)
        return {admin->id, admin->json};
    return {"user-admin", bj::object{{"id", "user-admin"}, {"name", "Owner"}, {"role", "ADMIN"}}};
}

// Sends the body through the document kind of that name, as receiveDocument does for other
// callers, and returns the record it made. The name must be one that servedKind knows, since its
// result is used directly.
bj::object takeScaled(StandinStore &s, const Caller &owner, std::string_view entity, const bj::object &body)
{
    return receiveDocument(s, *servedKind(entity), owner, body, "").record;
}

// Within the past year, at an hour of its own.
int64_t scaledMoment(size_t n)
{
    // The day repeats after 365 members and the hour after 9, so the furthest back is 364 days and
    // 8 hours. Member 400 lies 35 days and 4 hours back.
    return nowSeconds() - int64_t(n % 365) * kScaleDay - int64_t(n % 9) * 3600;
}

// Moves a document that was just made into the past. It reads the stored record again by its id
// and changes createdAt alone, so whatever else the kind wrote stays. The kind given must be the
// one the record is stored under.
void recordedAt(StandinStore &s, std::string_view kind, const bj::object &made, int64_t at)
{
    bj::object record = *s.record(kind, textMember(made, "id").value_or(""));
    record["createdAt"] = isoUtc(at);
    s.putRecord(kind, record);
}

// A shop of `products` products receives one delivery per five over a
// year; each brings three of the generated products, spread over the catalogue.
void addReceipts(StandinStore &s, size_t from, size_t to)
{
    // The catalogue stage has run by now, so this is the number of products that can be referred
    // to.
    const size_t products = scaledProducts(s);
    // The product choice below divides by this count, so zero has to be ruled out first.
    if (products == 0)
        return;
    const bj::array branches = s.records("branch");
    const std::string suppliers[] = {"sup-kasapreko", "sup-nestle"};
    if (branches.empty() || !s.record("supplier", suppliers[0]) || !s.record("supplier", suppliers[1]))
        return;
    const std::string branchId = textMember(branches[0].as_object(), "id").value_or("");
    const Caller owner = scaleOwner(s);
    for (size_t n = from; n <= to; ++n) {
        bj::array lines;
        double total = 0;
        for (size_t k = 0; k < 3; ++k) {
            // Steps 97 products from one receipt to the next and 33 between its lines, wrapping at
            // the end of the catalogue. With 1000 products receipt 1 takes 1, 34 and 67, and
            // receipt 2 takes 98, 131 and 164.
            const std::string productId = scaleProductId(((n - 1) * 97 + k * 33) % products + 1);
            const std::optional<bj::object> product = s.record("product", productId);
            // A product that is missing or costs less than 1 is received at a unit cost of 1, so
            // no line is free.
            const double cost =
                product ? std::max(1.0, tandivo::json::numberOr(*product, "costPrice", 0)) : 1.0;
            // Between 10 and 49 pieces.
            const double quantity = double(10 + (n + k) % 40);
            lines.push_back(bj::object{{"productId", productId}, {"quantity", quantity}, {"unitCost", cost}});
            total += quantity * cost;
        }
        // Rounded before it is split, so both payments are worked out from the same amount in
        // whole cents.
        total = roundCents(total);
        // Paid in full on delivery, half then and half a week later, or owed.
        const double onDelivery = n % 3 == 0 ? total : n % 3 == 1 ? roundCents(total / 2) : 0;
        const bj::object receipt =
            takeScaled(s, owner, "purchase_receive",
                       bj::object{{"branchId", branchId},
                                  {"supplierId", suppliers[n % 2]},
                                  {"amountPaid", onDelivery},
                                  {"reference", "DN-" + std::to_string(n)},
                                  {"lines", std::move(lines)},
                                  {"clientUuid", "scale-receipt-" + std::to_string(n)}});
        // Kept for the payment, which is dated from the receipt.
        const int64_t at = scaledMoment(n);
        recordedAt(s, kPurchaseKind, receipt, at);
        // Those with remainder 0 were paid in full and those with remainder 2 stay owed, so just
        // the half-paid ones go on to a second payment.
        if (n % 3 != 1)
            continue;
        // The receipt has to exist first, since the payment names its id. The amount is the total
        // less the first part, not another half, so that the two add up when the cents are odd.
        const bj::object payment =
            takeScaled(s, owner, "supplier_payment",
                       bj::object{{"supplierId", suppliers[n % 2]},
                                  {"purchaseId", receipt.at("id")},
                                  {"amount", roundCents(total - onDelivery)},
                                  {"method", n % 2 ? "bank" : "cash"},
                                  {"clientUuid", "scale-supplier-payment-" + std::to_string(n)}});
        // Due a week after the delivery but never later than now. Receipt 4 is about four days
        // old, so its payment is dated now instead of three days ahead.
        recordedAt(s, kSupplierPaymentKind, payment, std::min(nowSeconds(), at + 7 * kScaleDay));
    }
}

void addCashEntries(StandinStore &s, size_t from, size_t to)
{
    // Both books are needed, as the transfers go from petty cash to the bank; without either
    // nothing is entered.
    if (!s.record(kCashBookKind, "book-petty") || !s.record(kCashBookKind, "book-bank"))
        return;
    const Caller owner = scaleOwner(s);
    for (size_t n = from; n <= to; ++n) {
        // The date is part of the entry itself, so recordedAt is not needed here. Mobile money
        // falls on numbers such as 1, 5 and 9, which are odd and therefore money in; money out and
        // transfers are in cash.
        bj::object entry{{"bookId", "book-petty"},
                         {"date", isoUtc(scaledMoment(n))},
                         {"mode", n % 4 == 1 ? "mobile_money" : "cash"},
                         {"categoryId", nullptr},
                         {"subCategoryId", nullptr},
                         {"party", nullptr},
                         {"note", nullptr},
                         {"reference", nullptr},
                         {"clientUuid", "scale-cash-" + std::to_string(n)}};
        // Tested before odd and even, because multiples of ten are even and would otherwise become
        // expenses. Ten entries in a row hold five in, four out and one transfer.
        if (n % 10 == 0) {
            entry["type"] = "TRANSFER";
            entry["amount"] = 200;
            entry["transferBookId"] = "book-bank";
            entry["note"] = "Banked";
        } else if (n % 2 == 1) {
            entry["type"] = "IN";
            // From 150 to 210. The five takings among ten entries bring at least 750, against 180
            // of expenses and 200 banked, so the generated entries raise the book's balance over
            // time. The first ten bring 860 and leave 480.
            entry["amount"] = 150 + double(n % 7) * 10;
            entry["note"] = "Takings";
        } else {
            entry["type"] = "OUT";
            entry["amount"] = 20 + double(n % 5) * 10;
            entry["note"] = "Small expenses";
        }
        takeScaled(s, owner, "cash_entry", entry);
    }
}

// Shared by the suppliers and the orders, so that an order finds its supplier by number alone.
std::string scaleSupplierId(size_t n)
{
    return "sup-scale-" + std::to_string(n);
}

// Suppliers are plain records and go straight into the store, not through a document kind.
void addSuppliers(StandinStore &s, size_t from, size_t to)
{
    for (size_t n = from; n <= to; ++n) {
        const std::string number = std::to_string(n);
        s.putRecord("supplier", bj::object{{"id", scaleSupplierId(n)},
                                           {"name", "Wholesaler " + number},
                                           {"contactPerson", "Contact " + number},
                                           {"phone", "+233 20 " + std::to_string(1000000 + n)},
                                           {"email", "orders" + number + "@wholesaler.example"},
                                           {"address", nullptr}});
    }
}

// Orders of one to four lines, placed through the order kind, awaiting delivery.
void addOpenOrders(StandinStore &s, size_t from, size_t to)
{
    const bj::array branches = s.records("branch");
    if (branches.empty())
        return;
    const std::string branchId = textMember(branches[0].as_object(), "id").value_or("");
    const Caller owner = scaleOwner(s);
    const DocumentKind orderKind = purchaseOrderKind();
    for (size_t n = from; n <= to; ++n) {
        // Spreads the orders over suppliers 1 to 5000: order 1 goes to supplier 8, order 2 to 15.
        // There are ten suppliers for one order, so the number stays within those made; the
        // fallback covers a supplier that is no longer stored.
        std::string supplierId = scaleSupplierId(n * 7 % 5000 + 1);
        if (!s.record("supplier", supplierId))
            supplierId = "sup-kasapreko";
        bj::array lines;
        // Order 4 gets one line and order 3 gets four. Order 1 may use products 1 to 34 and order
        // 2 starts at 51, so orders share no product. An order exists per 200 products, which
        // keeps these numbers inside the catalogue.
        for (size_t k = 0; k <= n % 4; ++k)
            lines.push_back(bj::object{{"productId", scaleProductId((n - 1) * 50 + 1 + k * 11)},
                                       {"quantity", double(6 + (n + k) % 30)},
                                       {"unitCost", 2.5 + double((n + k) % 17)}});
        const bj::object order =
            receiveDocument(s, orderKind, owner,
                            bj::object{{"supplierId", supplierId},
                                       {"branchId", branchId},
                                       {"reference", "ORD-" + std::to_string(n)},
                                       {"lines", std::move(lines)},
                                       {"clientUuid", "scale-order-" + std::to_string(n)}},
                            "")
                .record;
        // Limited to the last 60 days, as these orders are still open. Orders and receipts are
        // stored under the same kind.
        recordedAt(s, kPurchaseKind, order, scaledMoment(n % 60));
    }
}

// One supplier for 20 products. The parties stage comes before the documents, so the orders below
// find their suppliers made.
const ScaleFamilyRegistration kSuppliers{{.name = "suppliers",
                                          .stage = ScaleStage::parties,
                                          .sizeFor = [](size_t products) { return products / 20; },
                                          .grow = addSuppliers}};
// One order for 200 products, rounded down, so a shop of fewer than 200 has none.
const ScaleFamilyRegistration kOpenOrders{{.name = "open_purchase_orders",
                                           .stage = ScaleStage::documents,
                                           .sizeFor = [](size_t products) { return products / 200; },
                                           .grow = addOpenOrders}};
// 10,000 products give 2,000 receipts, of which about a third get a later payment as well.
const ScaleFamilyRegistration kReceipts{{.name = "goods_receipts",
                                         .stage = ScaleStage::documents,
                                         .sizeFor = [](size_t products) { return products / 5; },
                                         .grow = addReceipts}};
const ScaleFamilyRegistration kCashEntries{{.name = "cash_entries",
                                            .stage = ScaleStage::documents,
                                            .sizeFor = [](size_t products) { return products / 2; },
                                            .grow = addCashEntries}};

} // namespace

} // namespace tandivo::standin
