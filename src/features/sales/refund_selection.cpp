/*
 * Keeps the user's choice of lines and quantities beside an invoice and works out the refund from
 * it. m_lines runs parallel to the invoice's lines, so one index serves both. total(), draft() and
 * receiptLines() all go through refundLines(), which keeps the amount, the request and the receipt
 * on the same lines.
 */
#include "features/sales/refund_selection.h"

#include "shared/ui/number_text.h"

#include <algorithm>
#include <cmath>

namespace tandivo::sales {

RefundSelection::RefundSelection(SalesOrder invoice) : m_invoice(std::move(invoice))
{
    m_lines.reserve(m_invoice.lines.size());
    for (const SalesOrderLine &line : m_invoice.lines)
        m_lines.append(Pick{true, line.quantity});
}

// The quantity stays as it was, so ticking the line again brings it back.
void RefundSelection::setTicked(qsizetype line, bool ticked)
{
    m_lines[line].ticked = ticked;
}

void RefundSelection::setQuantityText(qsizetype line, QStringView text)
{
    const double typed = ui::decimalOrZero(text);
    const double sold = m_invoice.lines.at(line).quantity;
    // With 3 sold, "5" becomes 3 and "-1" becomes 0. An infinite value gives 0, not the sold
    // quantity. The inner max keeps the upper bound from falling below 0, which std::clamp does
    // not allow.
    m_lines[line].quantity = std::isfinite(typed) ? std::clamp(typed, 0.0, std::max(sold, 0.0)) : 0.0;
}

// Quantities are compared exactly; a clamped or reset one is the sold value itself. An invoice
// without lines counts as full.
bool RefundSelection::allFull() const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (!m_lines[i].ticked || m_lines[i].quantity != m_invoice.lines[i].quantity)
            return false;
    }
    return true;
}

// A partial choice is first completed; only a full one is cleared.
void RefundSelection::toggleAll()
{
    const bool tick = !allFull();
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        m_lines[i] = Pick{tick, m_invoice.lines[i].quantity};
}

// Whether the line is ticked plays no part. 2 at 10.00 less 25% give 2 x 10 x 0.75 = 15.
double RefundSelection::netOf(qsizetype line) const
{
    const SalesOrderLine &l = m_invoice.lines.at(line);
    return m_lines.at(line).quantity * l.unitPrice * (1 - l.discountPct / 100);
}

double RefundSelection::total() const
{
    double sum = 0;
    for (const qsizetype i : refundLines()) {
        const double net = netOf(i);
        // Tax is added on the discounted amount: 15 at 20% adds 3, making 18.
        sum += net + net * m_invoice.lines[i].taxRate / 100;
    }
    return sum;
}

QList<qsizetype> RefundSelection::refundLines() const
{
    QList<qsizetype> out;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].ticked && m_lines[i].quantity > 0)
            out.append(i);
    }
    return out;
}

// Only the quantity comes from the user's choice; price, discount and tax rate are those of the
// invoice.
RefundDraft RefundSelection::draft(std::optional<QString> branchId, QString method) const
{
    RefundDraft d{.branchId = std::move(branchId),
                  .customerId = m_invoice.customerId,
                  .refundOfId = m_invoice.id,
                  .method = std::move(method),
                  .lines = {}};
    for (const qsizetype i : refundLines()) {
        const SalesOrderLine &l = m_invoice.lines[i];
        d.lines.append(SalesDocumentLine{.productId = l.productId,
                                         .description = l.description,
                                         .quantity = m_lines[i].quantity,
                                         .unitPrice = l.unitPrice,
                                         .discountPct = l.discountPct,
                                         .taxRate = l.taxRate,
                                         .variantId = l.variantId});
    }
    return d;
}

// The line amount is netOf(), so before tax; the rate goes along separately.
QList<ReceiptLine> RefundSelection::receiptLines() const
{
    QList<ReceiptLine> out;
    for (const qsizetype i : refundLines()) {
        const SalesOrderLine &l = m_invoice.lines[i];
        out.append(ReceiptLine(l.description, m_lines[i].quantity, l.unitPrice, netOf(i), l.taxRate));
    }
    return out;
}

} // namespace tandivo::sales
