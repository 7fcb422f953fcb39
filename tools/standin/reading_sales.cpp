// Sales documents and the customer payments against them, as the document
// reading reads them. A document's "amountPaid" grows with the payments made
// on it later; what was paid when it was made is that less those payments,
// or its tenders ("splits") when the till sent them.
#include "demo_sales_documents.h"
#include "product_cost.h"
#include "reading_source.h"

#include "core/money.h"

namespace tandivo::standin::reading {

namespace {

// The least that counts as paid at the sale; a remainder at or below it makes no tender.
constexpr double kSalesMoneyWithin = 0.0005;

double rateOf(const bj::object &record)
{
    const double rate = numberIn(record, "fxRate");
    return rate > 0 ? rate : 1;
}

// The id is the document's "customerId", not the embedded customer's. The name is the one the
// document carries, and the stored customer is looked up when that is empty.
Named customerOf(Context &c, const bj::object &doc)
{
    Named customer{textIn(doc, "customerId"), namedIn(doc, "customer").name};
    if (customer.name.empty())
        if (const bj::object *stored = c.find("customer", customer.id))
            customer.name = textIn(*stored, "name");
    return customer;
}

// The cost as the product stands today, the last resort of addSalesDocument. The lookup handed
// over goes through the context, so products read for the cost are noted for the event being read.
std::optional<double> costNow(Context &c, const std::string &productId)
{
    return productUnitCost([&c](std::string_view id) { return c.find("product", id); }, productId);
}

EventLine saleLine(Context &c, const bj::object &l)
{
    EventLine line;
    line.productId = textIn(l, "productId");
    line.variantId = textIn(l, "variantId");
    line.description = textIn(l, "description");
    line.quantity = numberIn(l, "quantity");
    line.unitPrice = numberIn(l, "unitPrice");
    line.discountPct = numberIn(l, "discountPct");
    line.taxRate = numberIn(l, "taxRate");
    const std::optional<double> kept = tandivo::json::numberOrNull(l, "lineTotal");
    // A stored line total wins over the sum. Without one, 3 at 20.00 less 10 percent give 54.00,
    // and a tax rate of 5 then gives 2.70. Neither figure is rounded here.
    line.net = kept ? *kept : line.quantity * line.unitPrice * (1 - line.discountPct / 100);
    line.tax = line.net * line.taxRate / 100;
    // Left unset when the line has no cost, not 0, so that the caller can tell a missing cost from
    // a free item.
    line.unitCost = tandivo::json::numberOrNull(l, "unitCost");
    describeProduct(c, line);
    return line;
}

// A refund line without a cost of its own costs what the invoice's line of
// that product cost when it was sold.
std::optional<double> costWhenSold(const bj::object *invoice, const EventLine &line)
{
    const bj::value *lines = invoice ? invoice->if_contains("lines") : nullptr;
    // Without an invoice, or with no array of lines on it, the loop runs over an empty array and
    // the result is no cost.
    for (const bj::value &v : lines && lines->is_array() ? lines->get_array() : bj::array()) {
        const bj::object *l = v.if_object();
        // Product and variant must both match. A matching line without a cost does not end the
        // search, as a later line of the same product may have one.
        if (l && textIn(*l, "productId") == line.productId && textIn(*l, "variantId") == line.variantId)
            if (const std::optional<double> cost = tandivo::json::numberOrNull(*l, "unitCost"))
                return cost;
    }
    return std::nullopt;
}

// Splits win when at least one can be read, and are taken as sent. Otherwise one tender holds
// "amountPaid" less the later payments: 500 paid in all with 200 paid later gives 300 at the sale.
std::vector<Tender> tendersOfSale(const bj::object &doc, double paidLater)
{
    std::vector<Tender> out;
    if (const bj::value *splits = doc.if_contains("splits"); splits && splits->is_array()) {
        for (const bj::value &v : splits->get_array())
            if (const bj::object *split = v.if_object())
                out.push_back({textIn(*split, "method"), numberIn(*split, "amount")});
        if (!out.empty())
            return out;
    }
    const double atSale = roundCents(numberIn(doc, "amountPaid") - paidLater);
    if (atSale > kSalesMoneyWithin)
        out.push_back({textIn(doc, "method"), atSale});
    return out;
}

void addSalesDocument(Context &c, const bj::object &doc, const std::map<std::string, double> &paidLater)
{
    const std::string type = textMember(doc, "type").value_or("INVOICE");
    const std::string status = textIn(doc, "status");
    if (status == "CANCELLED" || status == "CORRECTED")
        return;
    DocumentEvent e;
    // A type other than REFUND or QUOTATION is read as a sale, and so is a document that names
    // none.
    e.kind = type == "REFUND"      ? EventKind::refund
             : type == "QUOTATION" ? EventKind::quotation
                                   : EventKind::sale;
    if (!c.wants(e.kind) || !dateFrom(e, textIn(doc, "createdAt")) || !c.holds(e.day))
        return;
    c.startEvent();
    e.id = textIn(doc, "id");
    e.number = textIn(doc, "orderNo");
    e.type = type;
    e.currency = c.currencyOf(doc);
    e.fxRate = rateOf(doc);
    e.ofId = e.kind == EventKind::refund ? textIn(doc, "refundOfId") : std::string();
    // The refunded invoice is looked up once, ahead of the lines, and is null for a sale, a
    // quotation or a refund whose invoice can't be found.
    const bj::object *invoice = e.kind == EventKind::refund ? c.find(kSalesOrderKind, e.ofId) : nullptr;
    double net = 0;
    double tax = 0;
    if (const bj::value *lines = doc.if_contains("lines"); lines && lines->is_array()) {
        for (const bj::value &v : lines->get_array()) {
            if (!v.is_object())
                continue;
            EventLine line = saleLine(c, v.get_object());
            // Costs are tried in order: the line's own, the invoice's at the time of sale, then
            // today's. Today's goes last because it may have changed since the goods were sold.
            if (!line.unitCost && invoice)
                line.unitCost = costWhenSold(invoice, line);
            if (!line.unitCost)
                line.unitCost = costNow(c, line.productId);
            net += line.net;
            tax += line.tax;
            e.lines.push_back(std::move(line));
        }
    }
    // Each stored figure wins on its own, and the sums over the lines fill in just those the
    // document lacks.
    e.net = tandivo::json::numberOrNull(doc, "subtotal").value_or(net);
    e.tax = tandivo::json::numberOrNull(doc, "taxTotal").value_or(tax);
    e.total = tandivo::json::numberOrNull(doc, "total").value_or(net + tax);
    if (e.kind == EventKind::sale) {
        const auto later = paidLater.find(e.id);
        e.tenders = tendersOfSale(doc, later == paidLater.end() ? 0 : later->second);
        // Uses the whole "amountPaid", later payments included, while the tenders hold the sale's
        // own share. A total of 500 with 300 paid, 100 of it later, shows tenders of 200 and 200
        // due. An overpaid document owes 0.
        e.due = std::max(0.0, roundCents(e.total - numberIn(doc, "amountPaid")));
    } else if (e.kind == EventKind::refund) {
        // A refund is taken as paid back in full by the document's one method; splits are not read
        // for it. A quotation gets neither tenders nor an amount due.
        e.tenders.push_back({textIn(doc, "method"), e.total});
    }
    e.party = customerOf(c, doc);
    e.user = namedIn(doc, "user");
    e.branchId = textIn(doc, "branchId");
    e.shiftId = textIn(doc, "shiftId");
    c.finish(e);
    c.add(std::move(e));
}

// Hands the finished event back for readSales to add after the documents. With no document to be
// found it keeps the business's currency, an empty number and an empty party.
std::optional<DocumentEvent> customerPayment(Context &c, const bj::object &payment)
{
    DocumentEvent e;
    e.kind = EventKind::customerPayment;
    if (!dateFrom(e, textIn(payment, "createdAt")) || !c.holds(e.day))
        return std::nullopt;
    c.startEvent();
    e.id = textIn(payment, "id");
    e.type = "PAYMENT";
    e.ofId = textIn(payment, "salesOrderId");
    e.total = numberIn(payment, "amount");
    e.tenders.push_back({textIn(payment, "method"), e.total});
    e.user = namedIn(payment, "user");
    e.reference = textIn(payment, "reference");
    e.currency = c.businessCurrency();
    // Paid against a document that was deleted since: still money received.
    if (const bj::object *doc = c.find(kSalesOrderKind, e.ofId)) {
        e.number = textIn(*doc, "orderNo");
        e.currency = c.currencyOf(*doc);
        e.fxRate = rateOf(*doc);
        e.party = customerOf(c, *doc);
        e.branchId = textIn(*doc, "branchId");
    }
    // What was paid on the document depends on it too.
    c.reads(kSalesOrderKind, e.ofId);
    c.finish(e);
    return e;
}

} // namespace

void readSales(Context &c)
{
    const bool documents = c.wantsAny({EventKind::sale, EventKind::quotation, EventKind::refund});
    if (!documents && !c.wants(EventKind::customerPayment))
        return;
    std::map<std::string, double> paidLater; // on each document, after it was made
    std::vector<DocumentEvent> payments;
    // Read before the documents and past the last day asked for. When one day is asked for, a
    // payment made a week later on that day's invoice adds to paidLater, so the invoice's tenders
    // leave it out, but it makes no event.
    c.source().each("payment", c.fromTheFirstDay(), [&](const bj::object &payment) {
        paidLater[textIn(payment, "salesOrderId")] += numberIn(payment, "amount");
        if (c.wants(EventKind::customerPayment))
            if (std::optional<DocumentEvent> e = customerPayment(c, payment))
                payments.push_back(std::move(*e));
    });
    if (documents)
        c.source().each(kSalesOrderKind, c.onTheDays(),
                        [&](const bj::object &doc) { addSalesDocument(c, doc, paidLater); });
    // Payments wait until here so that they follow the documents in the result.
    for (DocumentEvent &e : payments)
        c.add(std::move(e));
}

} // namespace tandivo::standin::reading
