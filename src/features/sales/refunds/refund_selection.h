#pragma once

// Which lines of an invoice come back, and how many of each. Every line
// starts ticked at what is left of it once the invoice's earlier refunds are
// counted (a line refunded in full starts unticked at 0); a typed quantity
// that is not a number counts as 0 and is held between 0 and what is left. A
// line is refunded when it is ticked and its quantity is above 0.

#include "data/models/doc_records.h"
#include "data/models/sales_order.h"
#include "services/sales/refund_draft.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::sales {

class RefundSelection
{
public:
    RefundSelection() = default;
    // `refunds`: the refunds recorded against the invoice before; each of
    // their lines counts against the invoice's lines of the same product,
    // variant, price, discount and tax, in order.
    explicit RefundSelection(SalesOrder invoice, const QList<SalesOrder> &refunds = {});

    const SalesOrder &invoice() const { return m_invoice; }
    qsizetype size() const { return m_lines.size(); }

    bool ticked(qsizetype line) const { return m_lines.at(line).ticked; }
    double quantity(qsizetype line) const { return m_lines.at(line).quantity; }
    // What may still come back of the line.
    double left(qsizetype line) const { return m_lines.at(line).left; }
    void setTicked(qsizetype line, bool ticked);
    // The typed text of the line's quantity field.
    void setQuantityText(qsizetype line, QStringView text);

    // Every line with something left ticked at all of it ("Clear all" is offered).
    bool allFull() const;
    // "Refund full" ticks every line with something left, "Clear all" none;
    // both put every quantity back to what is left.
    void toggleAll();

    // Of one refund line: quantity x price less its discount, before tax.
    double netOf(qsizetype line) const;
    // The sum over the refund lines, tax included; not rounded.
    double total() const;
    QList<qsizetype> refundLines() const;

    RefundDraft draft(std::optional<QString> branchId, QString method) const;
    QList<ReceiptLine> receiptLines() const;

private:
    struct Pick
    {
        bool ticked = true;
        double quantity = 0;
        double left = 0;
    };

    SalesOrder m_invoice;
    QList<Pick> m_lines;
};

} // namespace tandivo::sales
