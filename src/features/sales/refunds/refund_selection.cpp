/*
 * Works out what may still come back of an invoice and what the user has chosen of it. The
 * constructor spreads earlier refunds over the sold lines to find each remainder; the setters then
 * change ticks and quantities within it. The total, the draft and the receipt lines all go through
 * refundLines(), so they cover the same lines. m_lines runs parallel to the invoice's lines, and
 * an index means the same line in both.
 */
#include "features/sales/refunds/refund_selection.h"

#include "shared/ui/number_text.h"

#include <algorithm>
#include <cmath>

namespace tandivo::sales {

namespace {

// Prices and rates are compared with a small tolerance, since the same figure may differ in its
// last bits between two documents; the ids must match exactly.
bool sameSoldLine(const SalesOrderLine &a, const SalesOrderLine &b)
{
    const auto near = [](double x, double y) { return std::abs(x - y) < 1e-6; };
    return a.productId == b.productId && a.variantId == b.variantId && near(a.unitPrice, b.unitPrice) &&
           near(a.discountPct, b.discountPct) && near(a.taxRate, b.taxRate);
}

} // namespace

RefundSelection::RefundSelection(SalesOrder invoice, const QList<SalesOrder> &refunds)
    : m_invoice(std::move(invoice))
{
    m_lines.reserve(m_invoice.lines.size());
    for (const SalesOrderLine &line : m_invoice.lines)
        m_lines.append(Pick{true, 0, std::max(line.quantity, 0.0)});
    for (const SalesOrder &refund : refunds) {
        for (const SalesOrderLine &back : refund.lines) {
            // A refunded quantity is used up over matching lines in order. With equal lines of 2
            // and 3 sold and 4 refunded, the first gives 2 and the second 2, leaving 0 and 1.
            // Anything beyond what was sold is dropped, so no remainder goes below zero.
            double owed = back.quantity;
            for (qsizetype i = 0; i < m_lines.size() && owed > 0; ++i) {
                if (!sameSoldLine(m_invoice.lines[i], back))
                    continue;
                const double take = std::min(owed, m_lines[i].left);
                m_lines[i].left -= take;
                owed -= take;
            }
        }
    }
    for (Pick &p : m_lines) {
        // Subtraction can leave a tiny rest: 0.8 less 0.7 less 0.1 gives about 8e-17, which would
        // otherwise keep a fully refunded line ticked.
        if (p.left < 1e-9)
            p.left = 0;
        p.quantity = p.left;
        p.ticked = p.left > 0;
    }
}

void RefundSelection::setTicked(qsizetype line, bool ticked)
{
    m_lines[line].ticked = ticked;
}

void RefundSelection::setQuantityText(qsizetype line, QStringView text)
{
    // With 3 left, "5" counts as 3 and "-1" as 0. The finite test comes first because clamping
    // would let a NaN through and turn infinity into the full remainder.
    const double typed = ui::decimalOrZero(text);
    m_lines[line].quantity = std::isfinite(typed) ? std::clamp(typed, 0.0, m_lines[line].left) : 0.0;
}

bool RefundSelection::allFull() const
{
    for (const Pick &p : m_lines) {
        // Exact comparison works because a full quantity is a copy of `left` or clamped to it.
        // Lines with nothing left are skipped, so an invoice refunded in full counts as all full.
        if (p.left > 0 && (!p.ticked || p.quantity != p.left))
            return false;
    }
    return true;
}

void RefundSelection::toggleAll()
{
    // Decided once before the loop, since the loop changes the very values allFull() reads.
    const bool tick = !allFull();
    for (Pick &p : m_lines) {
        p.ticked = tick && p.left > 0;
        p.quantity = p.left;
    }
}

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
        // Tax is added to the discounted amount: 2 at 50 less 10% is 90 net, and 15% tax makes it
        // 103.5.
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

RefundDraft RefundSelection::draft(std::optional<QString> branchId, QString method) const
{
    RefundDraft d{.branchId = std::move(branchId),
                  .customerId = m_invoice.customerId,
                  .refundOfId = m_invoice.id,
                  .method = std::move(method),
                  .lines = {}};
    for (const qsizetype i : refundLines()) {
        const SalesOrderLine &l = m_invoice.lines[i];
        // Price, discount and tax rate go out as the invoice has them, so the recorded refund
        // matches its sold line again in sameSoldLine when it is read back.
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
