/*
 * Turns a paid cart into the JSON invoice to be recorded and the receipt to be printed, and
 * decides whether the cash drawer opens. Both outputs walk the same cart lines but carry discounts
 * differently: the invoice folds a line's percentage and its offer into one effective percentage,
 * while the receipt holds the resulting amount. The functions keep no state and take the current
 * time, totals and settings from the caller.
 */
#include "features/pos/sale_document.h"

#include "core/format.h"
#include "core/money.h"
#include "data/models/document_line.h"

namespace tandivo::pos {

namespace {

// Gives an explicit JSON null for a missing text, so the key stays in the document; the table and
// shift ids are left out instead.
json::bj::value textOrNull(const std::optional<QString> &text)
{
    return text ? json::bj::value(json::toJsonString(*text)) : json::bj::value(nullptr);
}

json::bj::object lineObject(const CartLine &line, const std::optional<SerialResult> &serials)
{
    QString description = line.displayName();
    if (line.offerLabel)
        description += QStringLiteral(" (") + *line.offerLabel + QLatin1Char(')');
    json::bj::object o =
        DocumentLine{line.product.id, line.variant ? std::optional(line.variant->id) : std::nullopt,
                     description,     line.quantity,
                     line.unitPrice,  effectiveDiscountPct(line),
                     line.taxRate}
            .toJson();
    // The "serials" key appears only on lines that have a capture result, and the warranty only
    // when one was given.
    if (serials) {
        json::bj::array list;
        for (const QString &s : serials->serials)
            list.emplace_back(json::toJsonString(s));
        o["serials"] = std::move(list);
        if (serials->warrantyMonths)
            o["warrantyMonths"] = *serials->warrantyMonths;
    }
    return o;
}

} // namespace

// The single percentage that has the same effect as the line's own discount followed by its offer
// amount. For 2 at 50.00 with 10 % off and an offer of 5.00, gross is 100, net is 90 - 5 = 85, and
// the result is 15.
double effectiveDiscountPct(const CartLine &line)
{
    const double gross = line.quantity * line.unitPrice;
    // Written as a negation so that NaN is caught along with zero and negative amounts, before the
    // division by gross.
    if (!(gross > 0))
        return 0;
    const double net = std::max(0.0, (1 - line.discountPct / 100) * gross - line.offerDiscount);
    const double pct = (1 - net / gross) * 100;
    if (!(pct > 0))
        return 0;
    if (pct > 100)
        return 100;
    // Six decimals cut the endless fractions: 10 off a gross of 30 gives 33.333333.
    return format::fixed(pct, 6).toDouble();
}

json::bj::object saleDocument(const QList<CartLineRef> &lines,
                              const QList<std::optional<SerialResult>> &serials, const PaymentResult &payment,
                              double total, const SaleContext &context)
{
    json::bj::object doc;
    doc["type"] = "INVOICE";
    doc["branchId"] = textOrNull(context.branchId);
    doc["customerId"] = textOrNull(context.customerId);
    if (context.restaurant) {
        doc["serviceType"] = json::toJsonString(context.serviceType);
        if (context.serviceType == QLatin1String("DINE_IN") && context.tableId)
            doc["tableId"] = json::toJsonString(*context.tableId);
    }
    json::bj::array splits;
    for (const Tender &t : payment.splits)
        splits.emplace_back(
            json::bj::object{{"method", json::toJsonString(t.method)}, {"amount", roundCents(t.amount)}});
    doc["splits"] = std::move(splits);
    json::bj::array out;
    // Serials are matched to lines by position; a list shorter than the cart leaves the remaining
    // lines without any.
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.emplace_back(lineObject(*lines[i], i < serials.size() ? serials[i] : std::nullopt));
    doc["lines"] = std::move(out);
    doc["amountPaid"] = roundCents(total); // the cart's sum carries the doubles' noise
    if (context.shiftId)
        doc["shiftId"] = json::toJsonString(*context.shiftId);
    return doc;
}

ReceiptTemplate saleReceipt(const QList<CartLineRef> &lines, const PaymentResult &payment,
                            const ReceiptFacts &facts)
{
    ReceiptTemplate r;
    r.width = 42;
    r.settings = facts.settings;
    r.title = QStringLiteral("RECEIPT");
    r.orderNo = QStringLiteral("LOCAL-") + QString::number(facts.now.toMSecsSinceEpoch());
    r.date = facts.now.toLocalTime();
    r.customerName = facts.customerName;
    r.servedBy = facts.servedBy;
    for (const CartLineRef &line : lines) {
        // The same net amount as in effectiveDiscountPct, but without the detour through a rounded
        // percentage; an offer larger than the line stops at 0.
        const double lineTotal = std::max(
            0.0, line->quantity * line->unitPrice * (1 - line->discountPct / 100) - line->offerDiscount);
        r.lines.push_back(
            ReceiptLine(line->displayName(), line->quantity, line->unitPrice, lineTotal, line->taxRate));
    }
    r.subtotal = facts.subtotal;
    r.taxTotal = facts.taxTotal;
    r.total = facts.total;
    r.paid = facts.total;
    r.paymentLabel = payment.methodLabel();
    if (payment.change > 0)
        r.change = payment.change;
    return r;
}

bool drawerShouldFireFor(const std::optional<QString> &drawerFires, const PaymentResult &payment)
{
    // An empty optional equals neither text, so a missing or unknown setting falls through to the
    // last rule: the drawer opens when cash was part of the payment.
    if (drawerFires == QLatin1String("every_sale"))
        return true;
    if (drawerFires == QLatin1String("manual"))
        return false;
    return payment.hasCash();
}

} // namespace tandivo::pos
