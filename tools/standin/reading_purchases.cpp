// Goods receipts, returns to suppliers and supplier payments, as the document
// reading reads them. Orders not yet received are no receipts. A receipt's
// "amountPaid" grows with the payments made on its bill later; what was paid
// on delivery is kept as "paidOnReceipt" (older receipts: that less those
// payments). A bill received against an order was paid from its deposit,
// which was a payment of its own.
#include "purchases.h"
#include "reading_source.h"
#include "text_rules.h"

#include "core/money.h"

namespace tandivo::standin::reading {

namespace {

// A paid amount at or below this counts as nothing paid, so a remainder left by floating-point
// sums makes no tender.
constexpr double kPurchaseMoneyWithin = 0.0005;

// A rate that is missing, zero or negative reads as 1, so an amount multiplied by the result stays
// as it is.
double purchaseRateOf(const bj::object &record)
{
    const double rate = numberIn(record, "fxRate");
    return rate > 0 ? rate : 1;
}

// Tries the embedded supplier first, then "supplierId" for the id, then the stored supplier for
// the name. The lookup goes through the context, so call this between startEvent() and finish()
// for the supplier to count among the event's records.
Named supplierOf(Context &c, const bj::object &record)
{
    Named supplier = namedIn(record, "supplier");
    if (supplier.id.empty())
        supplier.id = textIn(record, "supplierId");
    if (supplier.name.empty())
        if (const bj::object *stored = c.find("supplier", supplier.id))
            supplier.name = textIn(*stored, "name");
    return supplier;
}

// A stored "paidOnReceipt" wins, even when it is 0. Without one, a reversal or a receipt against
// an order gives 0, and other receipts give "amountPaid" less the later payments: 100 paid in all
// with 30 paid later gives 70. The result of that subtraction is kept at 0 or more.
double paidOnDelivery(const bj::object &receipt, const std::map<std::string, double> &paidLater)
{
    if (const std::optional<double> kept = tandivo::json::numberOrNull(receipt, "paidOnReceipt"))
        return *kept;
    if (textIn(receipt, "status") == "REVERSAL" || receipt.contains("orderId"))
        return 0;
    const auto later = paidLater.find(textIn(receipt, "id"));
    return std::max(
        0.0, roundCents(numberIn(receipt, "amountPaid") - (later == paidLater.end() ? 0 : later->second)));
}

void addReceipt(Context &c, const bj::object &receipt, const std::map<std::string, double> &paidLater)
{
    const std::string status = textIn(receipt, "status");
    // A corrected receipt is kept along with the reversals, while a status outside these three
    // makes no event.
    if (status != "RECEIVED" && status != "CORRECTED" && status != "REVERSAL")
        return;
    DocumentEvent e;
    e.kind = EventKind::goodsReceipt;
    if (!dateFrom(e, textIn(receipt, "createdAt")) || !c.holds(e.day))
        return;
    // Clears the records noted for the event before, so it has to come ahead of the product and
    // supplier lookups below.
    c.startEvent();
    e.id = textIn(receipt, "id");
    e.number = textIn(receipt, "purchaseNo");
    e.type = status;
    e.currency = c.currencyOf(receipt);
    e.fxRate = purchaseRateOf(receipt);
    if (const bj::value *movements = receipt.if_contains("movements"); movements && movements->is_array()) {
        for (const bj::value &v : movements->get_array()) {
            const bj::object *m = v.if_object();
            if (!m)
                continue;
            EventLine line;
            line.productId = textIn(*m, "productId");
            line.description = namedIn(*m, "product").name;
            line.quantity = numberIn(*m, "quantity");
            line.unitPrice = numberIn(*m, "unitCost");
            // Worked out from the movement and not rounded; the event's own net is the receipt's
            // stored total, not the sum of these lines.
            line.net = line.quantity * line.unitPrice;
            describeProduct(c, line);
            e.lines.push_back(std::move(line));
        }
    }
    e.net = e.total = numberIn(receipt, "total");
    // A reversal's shipping cost is turned negative here, so 40 becomes -40, while its total and
    // quantities are taken with the sign they are stored with.
    e.carriage = (status == "REVERSAL" ? -1 : 1) * numberIn(receipt, "shippingCost");
    if (const double paid = paidOnDelivery(receipt, paidLater); paid > kPurchaseMoneyWithin)
        e.tenders.push_back({textIn(receipt, "method"), paid});
    // What is still owed is read for a receipt in force; a corrected one and a reversal owe
    // nothing, and a negative balance counts as 0.
    e.due = status == "RECEIVED" ? std::max(0.0, numberIn(receipt, "balance")) : 0;
    e.party = supplierOf(c, receipt);
    e.user = namedIn(receipt, "user");
    e.branchId = textIn(receipt, "branchId");
    e.reference = textIn(receipt, "reference");
    e.ofId = status == "REVERSAL" ? textIn(receipt, "replacesId") : std::string();
    c.finish(e);
    c.add(std::move(e));
}

// The cost of one of a product as the receipt brought it in, over its lines.
double receivedUnitCost(const bj::object &receipt, const std::string &productId)
{
    double quantity = 0;
    double value = 0;
    if (const bj::value *movements = receipt.if_contains("movements"); movements && movements->is_array()) {
        for (const bj::value &v : movements->get_array()) {
            const bj::object *m = v.if_object();
            if (m && textIn(*m, "productId") == productId) {
                quantity += numberIn(*m, "quantity");
                value += numberIn(*m, "quantity") * numberIn(*m, "unitCost");
            }
        }
    }
    // The average weighted by quantity: 10 at 2.00 and 5 at 5.00 make 45 over 15, so 3.00 each. A
    // product the receipt does not hold gives 0, which also keeps the division from a zero
    // quantity.
    return quantity > 0 ? value / quantity : 0;
}

// The credit given is the event's total, while the lines are priced at what the goods cost on
// their receipt, so the two need not add up to the same sum.
void addReturn(Context &c, const bj::object &sentBack)
{
    DocumentEvent e;
    e.kind = EventKind::supplierReturn;
    if (!dateFrom(e, textIn(sentBack, "createdAt")) || !c.holds(e.day))
        return;
    c.startEvent();
    e.id = textIn(sentBack, "id");
    e.type = "RETURN";
    e.ofId = textIn(sentBack, "purchaseId");
    e.net = e.total = numberIn(sentBack, "credit");
    e.user = namedIn(sentBack, "user");
    // Stands when the receipt can't be found; otherwise the receipt's currency and rate replace it
    // below, as the return names none that is read here.
    e.currency = c.businessCurrency();
    const bj::object *receipt = c.find(kPurchaseKind, e.ofId);
    if (receipt) {
        e.number = textIn(*receipt, "purchaseNo");
        e.currency = c.currencyOf(*receipt);
        e.fxRate = purchaseRateOf(*receipt);
        e.party = supplierOf(c, *receipt);
        e.branchId = textIn(*receipt, "branchId");
    }
    if (const bj::value *lines = sentBack.if_contains("lines"); lines && lines->is_array()) {
        for (const bj::value &v : lines->get_array()) {
            const bj::object *l = v.if_object();
            if (!l)
                continue;
            EventLine line;
            line.productId = textIn(*l, "productId");
            line.quantity = numberIn(*l, "quantity");
            line.unitPrice = receipt ? receivedUnitCost(*receipt, line.productId) : 0;
            line.net = line.quantity * line.unitPrice;
            describeProduct(c, line);
            e.lines.push_back(std::move(line));
        }
    }
    // Noted whether or not the receipt was found, so the event stays tied to that id.
    c.reads(kPurchaseKind, e.ofId);
    c.finish(e);
    c.add(std::move(e));
}

// A payment is counted in the currency it names; one that names none is in
// the currency of its bill, and a deposit that names none in the business's
// (it was turned into the order's at the order's rate).
std::optional<DocumentEvent> supplierPayment(Context &c, const bj::object &payment)
{
    DocumentEvent e;
    e.kind = EventKind::supplierPayment;
    if (!dateFrom(e, textIn(payment, "createdAt")) || !c.holds(e.day))
        return std::nullopt;
    c.startEvent();
    e.id = textIn(payment, "id");
    e.type = "PAYMENT";
    e.deposit = tandivo::json::flagIfTrue(payment, "deposit");
    e.ofId = textIn(payment, "purchaseId");
    e.total = numberIn(payment, "amount");
    e.tenders.push_back({textIn(payment, "method"), e.total});
    e.user = namedIn(payment, "user");
    e.reference = textIn(payment, "settlementId");
    const bj::object *bill = c.find(kPurchaseKind, e.ofId);
    e.number = bill ? textIn(*bill, "purchaseNo") : textIn(payment, "purchaseNo");
    // The supplier on the bill goes before the one on the payment; the payment's own is used when
    // there is no bill to find, as for a deposit paid before one exists.
    e.party = bill ? supplierOf(c, *bill) : supplierOf(c, payment);
    e.branchId = bill ? textIn(*bill, "branchId") : std::string();
    // The rate is taken from the same record as the currency, so the two belong together. A
    // payment that falls to the last branch keeps the event's default rate.
    if (!trimmedText(textIn(payment, "currency")).empty()) {
        e.currency = c.currencyOf(payment);
        e.fxRate = purchaseRateOf(payment);
    } else if (!e.deposit && bill) {
        e.currency = c.currencyOf(*bill);
        e.fxRate = purchaseRateOf(*bill);
    } else {
        e.currency = c.businessCurrency();
    }
    c.reads(kPurchaseKind, e.ofId);
    c.finish(e);
    return e;
}

} // namespace

void readPurchases(Context &c)
{
    if (!c.wantsAny({EventKind::goodsReceipt, EventKind::supplierReturn, EventKind::supplierPayment}))
        return;
    std::map<std::string, double> paidLater; // on each bill, after it was received
    std::vector<DocumentEvent> payments;
    // Payments are read first, and with no end to their days, because a receipt's share paid on
    // delivery needs what was paid on it afterwards. A payment past the days asked for still adds
    // to paidLater, though supplierPayment then makes no event of it.
    c.source().each(kSupplierPaymentKind, c.fromTheFirstDay(), [&](const bj::object &payment) {
        // Deposits are left out of the sum, so they are not taken off what was paid on delivery.
        // The sum comes before the "fromCredit" return below because such a payment also raised
        // the bill's "amountPaid".
        if (!tandivo::json::flagIfTrue(payment, "deposit"))
            paidLater[textIn(payment, "purchaseId")] += numberIn(payment, "amount");
        // A cancelled order's deposit paying a bill: the money left with the deposit.
        if (tandivo::json::flagIfTrue(payment, "fromCredit"))
            return;
        if (c.wants(EventKind::supplierPayment))
            if (std::optional<DocumentEvent> e = supplierPayment(c, payment))
                payments.push_back(std::move(*e));
    });
    // Runs once paidLater is complete; called earlier, addReceipt would count later payments as
    // money paid on delivery.
    if (c.wants(EventKind::goodsReceipt))
        c.source().each(kPurchaseKind, c.onTheDays(),
                        [&](const bj::object &receipt) { addReceipt(c, receipt, paidLater); });
    if (c.wants(EventKind::supplierReturn))
        c.source().each("purchase_return", c.onTheDays(),
                        [&](const bj::object &sentBack) { addReturn(c, sentBack); });
    // These events are already finished, so adding them here changes nothing but their place,
    // behind the receipts and returns.
    for (DocumentEvent &e : payments)
        c.add(std::move(e));
}

} // namespace tandivo::standin::reading
