/*
 * Fills a store with sample suppliers, two cash books and one partly paid purchase, all under
 * fixed ids. A mark in the store's meta data makes it a one-time step: it is checked before
 * anything is written and set after the last record. The purchase repeats its supplier's id and
 * name, so those must stay in step with the supplier record.
 */
#include "demo_back_office.h"

#include "cash_books.h"
#include "purchases.h"
#include "text_rules.h"

#include "routes.h"

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kAddedKey = "demo-back-office";

// Contact and phone are JSON values, not strings, so that a supplier without them can carry null.
bj::object supplier(std::string_view id, std::string_view name, bj::value contact, bj::value phone)
{
    return bj::object{{"id", id},
                      {"name", name},
                      {"contactPerson", std::move(contact)},
                      {"phone", std::move(phone)},
                      {"email", nullptr},
                      {"address", nullptr}};
}

} // namespace

// The purchase figures must agree with each other: 240 pieces at 5 make the total of 1200, and 200
// paid leaves a balance of 1000. Its branch and product are named by literal ids too; "prod-001"
// has the form demoCatalogue gives to its first item.
void addDemoBackOffice(StandinStore &store)
{
    // Leaving here also protects later changes: a demo record that was edited afterwards is not
    // written over by another call.
    if (store.meta(kAddedKey))
        return;
    store.putRecord("supplier",
                    supplier("sup-kasapreko", "Kasapreko Distributors", "Ama Serwaa", "+233 30 276 1000"));
    store.putRecord("supplier", supplier("sup-nestle", "Nestle Ghana Ltd", "Kofi Adjei", "+233 30 221 3000"));
    store.putRecord("supplier", supplier("sup-cash", "Cash Purchase", nullptr, nullptr));

    // Both cash books share this currency.
    const std::string currency = "GHS";
    store.putRecord(kCashBookKind, bj::object{{"id", "book-petty"},
                                              {"name", "Petty cash"},
                                              {"purpose", "Change and small expenses at the till"},
                                              {"openingBalance", 500},
                                              {"currency", currency},
                                              {"archived", false}});
    store.putRecord(kCashBookKind, bj::object{{"id", "book-bank"},
                                              {"name", "Bank account"},
                                              {"purpose", nullptr},
                                              {"openingBalance", 12000},
                                              {"currency", currency},
                                              {"archived", false}});

    // Bought on credit a week ago, part paid.
    store.putRecord(
        kPurchaseKind,
        bj::object{{"id", "pur-demo-1"},
                   {"purchaseNo", nextPurchaseNumber(store)},
                   {"status", "RECEIVED"},
                   {"replacesId", nullptr},
                   {"supplierId", "sup-kasapreko"},
                   {"supplier", bj::object{{"id", "sup-kasapreko"}, {"name", "Kasapreko Distributors"}}},
                   {"branchId", "br-accra"},
                   {"reference", "INV-88213"},
                   {"currency", nullptr},
                   {"fxRate", 1},
                   {"shippingCost", 0},
                   {"total", 1200},
                   {"amountPaid", 200},
                   {"balance", 1000},
                   {"createdAt", isoUtc(nowSeconds() - 7 * 24 * 3600)},
                   {"movements", bj::array{bj::object{
                                     {"productId", "prod-001"},
                                     {"product", bj::object{{"id", "prod-001"}, {"name", "Coca-Cola 500ml"}}},
                                     {"quantity", 240},
                                     {"unitCost", 5}}}}});
    // Set last on purpose. If a write above throws, the mark is not reached and the next call goes
    // through all the records again.
    store.setMeta(kAddedKey, "1");
}

} // namespace tandivo::standin
