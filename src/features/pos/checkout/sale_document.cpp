/*
 * Turns the cart lines, the payment and their context into the sale's document and its receipt,
 * and decides about the cash drawer. The document states each line's discounts as one percentage,
 * while the receipt works out line totals in money from the same figures. Nothing is stored or
 * printed here; the functions only compute from what they are given.
 */
#include "features/pos/checkout/sale_document.h"

#include "core/format.h"
#include "core/money.h"

namespace tandivo::pos {

namespace {

SalesDocumentLine saleLine(const CartLine &line, const std::optional<SerialResult> &serials)
{
    QString description = line.displayName();
    if (line.offerLabel)
        description += QStringLiteral(" (") + *line.offerLabel + QLatin1Char(')');
    SalesDocumentLine out{.productId = line.product.id,
                          .description = description,
                          .quantity = line.quantity,
                          .unitPrice = line.unitPrice,
                          .discountPct = effectiveDiscountPct(line),
                          .taxRate = line.taxRate,
                          .variantId = line.variant ? std::optional(line.variant->id) : std::nullopt};
    // The offer's share is what it adds to the line's own discount: 25 in all with 10 of its own
    // gives 15. Fixing it to six decimals removes the noise of the subtraction.
    if (line.offerDiscount > 0 && out.discountPct > line.discountPct)
        out.offerPct = format::fixed(out.discountPct - line.discountPct, 6).toDouble();
    if (serials) {
        out.serials = serials->serials;
        out.warrantyMonths = serials->warrantyMonths;
    }
    return out;
}

} // namespace

// Takes the line's discount off first, then the offer's amount. For 2 at 50 with 10 percent and an
// offer of 15, the gross is 100, the net 90 - 15 = 75 and the answer 25. An offer larger than the
// rest stops at a net of 0, which is 100 percent.
double effectiveDiscountPct(const CartLine &line)
{
    const double gross = line.quantity * line.unitPrice;
    // Avoids dividing by zero; written this way round, the test also catches a gross that is not a
    // number.
    if (!(gross > 0))
        return 0;
    const double net = std::max(0.0, (1 - line.discountPct / 100) * gross - line.offerDiscount);
    const double pct = (1 - net / gross) * 100;
    if (!(pct > 0))
        return 0;
    if (pct > 100)
        return 100;
    return format::fixed(pct, 6).toDouble();
}

SalesDocumentDraft saleDocument(const QList<CartLineRef> &lines,
                                const QList<std::optional<SerialResult>> &serials,
                                const PaymentResult &payment, double total, const SaleContext &context)
{
    SalesDocumentDraft doc{.type = QStringLiteral("INVOICE"),
                           .branchId = context.branchId,
                           .customerId = context.customerId,
                           .variantKey = VariantKey::always,
                           .shiftId = context.shiftId};
    if (context.restaurant) {
        doc.serviceType = context.serviceType;
        if (context.serviceType == QLatin1String("DINE_IN"))
            doc.tableId = context.tableId;
    }
    // The list is created even when the payment holds no tenders, so it is then empty and not
    // absent.
    doc.splits.emplace();
    for (const Tender &t : payment.splits)
        doc.splits->append({t.method, roundCents(t.amount)});
    // A serials list shorter than the cart is allowed: the lines beyond its end get none.
    for (qsizetype i = 0; i < lines.size(); ++i)
        doc.lines.append(saleLine(*lines[i], i < serials.size() ? serials[i] : std::nullopt));
    doc.amountPaid = roundCents(total); // the cart's sum carries the doubles' noise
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
        // The same net as in effectiveDiscountPct(), but taken directly in money, so rounding the
        // percentage does not touch it.
        const double lineTotal = std::max(
            0.0, line->quantity * line->unitPrice * (1 - line->discountPct / 100) - line->offerDiscount);
        r.lines.push_back(
            ReceiptLine(line->displayName(), line->quantity, line->unitPrice, lineTotal, line->taxRate));
    }
    r.subtotal = facts.subtotal;
    r.taxTotal = facts.taxTotal;
    r.total = facts.total;
    // The sale's total, not the money handed over; change is set separately and only when there is
    // some.
    r.paid = facts.total;
    r.paymentLabel = payment.methodLabel();
    if (payment.change > 0)
        r.change = payment.change;
    return r;
}

bool drawerShouldFireFor(const std::optional<QString> &drawerFires, const PaymentResult &payment)
{
    // A missing setting equals neither word, so it falls through to the cash test.
    if (drawerFires == QLatin1String("every_sale"))
        return true;
    if (drawerFires == QLatin1String("manual"))
        return false;
    return payment.hasCash();
}

} // namespace tandivo::pos
