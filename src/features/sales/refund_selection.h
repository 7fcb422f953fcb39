#pragma once

// Which lines of an invoice come back, and how many of each. Every line
// starts ticked at its full sold quantity; a typed quantity that is not a
// number counts as 0 and is held between 0 and the sold quantity. A line is
// refunded when it is ticked and its quantity is above 0.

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
    explicit RefundSelection(SalesOrder invoice);

    const SalesOrder &invoice() const { return m_invoice; }
    qsizetype size() const { return m_lines.size(); }

    bool ticked(qsizetype line) const { return m_lines.at(line).ticked; }
    double quantity(qsizetype line) const { return m_lines.at(line).quantity; }
    void setTicked(qsizetype line, bool ticked);
    // The typed text of the line's quantity field.
    void setQuantityText(qsizetype line, QStringView text);

    // Every line ticked at its sold quantity ("Clear all" is offered).
    bool allFull() const;
    // "Refund full" ticks every line, "Clear all" none; both put every
    // quantity back to the sold one.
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
    };

    SalesOrder m_invoice;
    QList<Pick> m_lines;
};

} // namespace tandivo::sales
