#pragma once

// Purchases as the service keeps them: goods receipts ("purchase" records,
// each a bill of what is owed to its supplier) and the payments to suppliers.

#include "document_kinds.h"
#include "standin_store.h"

#include <boost/json/object.hpp>

#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kPurchaseKind = "purchase";
inline constexpr std::string_view kSupplierPaymentKind = "supplier_payment";

// A balance at or below this counts as paid.
inline constexpr double kPaidWithin = 0.001;

// The "balance" of a purchase: what is still owed on it.
double purchaseBalance(const boost::json::object &purchase);

// A receipt whose balance is still owed; orders, corrected receipts and
// reversals owe nothing.
bool isOwed(const boost::json::object &purchase);

// The next purchase number ("PUR-0007").
std::string nextPurchaseNumber(StandinStore &store);

// A goods receipt of a "purchase_receive" body: stock, costs and the bill.
boost::json::object recordReceipt(StandinStore &store, const Caller &caller, const boost::json::object &body);
// Goods leaving the branch's stock (a product record with "id").
void takeFromStock(StandinStore &store, const std::string &branchId, const boost::json::object &product,
                   double quantity);

// A cancelled order's deposit that no delivery took ("creditLeft"): the
// supplier's credit, listed with its payments (method "credit") and used
// first by a settlement in its currency.
boost::json::array supplierCredits(StandinStore &store, const std::string &supplierId);

// Sent straight, never uploaded, each applied once per "clientUuid": an
// amount spread over a supplier's bills oldest first ("/purchases/settle"),
// goods sent back against a receipt and a receipt's correction (the body
// names the receipt in "purchaseId", taken from the path).
DocumentKind supplierSettlementKind();
DocumentKind purchaseReturnKind();
DocumentKind purchaseCorrectionKind();

} // namespace tandivo::standin
