#pragma once

// The lines of the chosen invoice: who and when, "Refund full" / "Clear all",
// one card per line (its tick, what was sold and the "Refund qty" field,
// enabled while ticked), the refund total with tax and "Process Refund",
// enabled while nothing is being processed and the total is above 0.
//
// Object names: "refundHeader", "refundToggleAll", the cards' "refundTick_<n>"
// and "refundQty_<n>" (n from 0 in the invoice's order), "refundTotal",
// "processRefund".

#include "features/sales/refunds/refund_selection.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tandivo::sales {

class RefundLinesPanel : public QWidget
{
    Q_OBJECT
public:
    explicit RefundLinesPanel(QWidget *parent = nullptr);

    // Shows the invoice with every line ticked at its sold quantity.
    // `refunds`: those recorded against the invoice before.
    void setInvoice(const SalesOrder &invoice, const QList<SalesOrder> &refunds = {});
    const RefundSelection &selection() const { return m_selection; }
    // While set, "Process Refund" reads "Processing..." and is disabled.
    void setProcessing(bool processing);

Q_SIGNALS:
    void processRequested();
    // The selection changed (a tick, a quantity, or every line at once).
    void selectionChanged();

private:
    void clearCards();
    void addCard(qsizetype line);
    void changed();
    void toggleAll();

    RefundSelection m_selection;
    bool m_processing = false;
    QLabel *m_header;
    QPushButton *m_toggleAll;
    QWidget *m_cards;
    QVBoxLayout *m_cardColumn;
    QList<QCheckBox *> m_ticks;
    QList<QLineEdit *> m_quantities;
    QLabel *m_total;
    QPushButton *m_process;
};

} // namespace tandivo::sales
