/*
 * Shows an invoice's lines as editable cards and keeps them in step with a RefundSelection, which
 * holds the real state. An edit in a card goes into the selection first, then changed() derives
 * the enabled states, button texts and total from it. Cards, ticks and quantity fields share the
 * invoice's line index, so they are built and cleared together. The panel sends no refund; it
 * emits processRequested and is locked through setProcessing while its owner works.
 */
#include "features/sales/refunds/refund_lines_panel.h"

#include "features/sales/document/number_text.h"
#include "features/sales/refunds/sale_texts.h"

#include "core/format.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::sales {

RefundLinesPanel::RefundLinesPanel(QWidget *parent)
    : QWidget(parent),
      m_header(ui::label(QString(), ui::TextRole::subtitle, this, QStringLiteral("refundHeader"))),
      m_toggleAll(ui::button(ui::ButtonRole::text, QStringLiteral("refundToggleAll"), QString(), this)),
      m_cards(new QWidget), m_cardColumn(new QVBoxLayout(m_cards)),
      m_total(ui::label(QString(), ui::TextRole::title, this, QStringLiteral("refundTotal"))),
      m_process(ui::button(ui::ButtonRole::filled, QStringLiteral("processRefund"), QString(), this,
                           Glyph::assignmentReturn))
{
    ui::setTone(m_process, ui::Tone::error);
    ui::setEmphasis(m_total, true);

    auto *top = new QHBoxLayout;
    top->addWidget(m_header, 1);
    top->addWidget(m_toggleAll);

    m_cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cardColumn->setSpacing(8);
    // The stretch stays the column's last item and keeps a few cards at the top; clearCards and
    // addCard both count on it being there.
    m_cardColumn->addStretch(1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("refundLines"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_cards);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_total, 1);
    bottom->addWidget(m_process);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    layout->addLayout(top);
    layout->addWidget(scroll, 1);
    layout->addLayout(bottom);

    connect(m_toggleAll, &QPushButton::clicked, this, &RefundLinesPanel::toggleAll);
    // The state is tested again here, so the signal goes out only with a positive total and no
    // refund running, whatever the button shows.
    connect(m_process, &QPushButton::clicked, this, [this] {
        if (!m_processing && m_selection.total() > 0)
            Q_EMIT processRequested();
    });
}

void RefundLinesPanel::setInvoice(const SalesOrder &invoice, const QList<SalesOrder> &refunds)
{
    // The selection is replaced before any card is built, because addCard reads its ticks,
    // quantities and remainders from it.
    m_selection = RefundSelection(invoice, refunds);
    const QString customer = invoice.customer ? invoice.customer->name : tr("Walk-in");
    m_header->setText(customer + QStringLiteral(" \u00b7 ") +
                      invoice.createdAt.toString(QStringLiteral("yyyy-MM-dd")));
    clearCards();
    for (qsizetype i = 0; i < invoice.lines.size(); ++i)
        addCard(i);
    // The keyboard starts on the first quantity.
    setFocusProxy(m_quantities.isEmpty() ? nullptr : m_quantities.first());
    // The new cards were filled before their signals were connected, so the total and button
    // states are still those of the previous invoice until this call.
    changed();
}

void RefundLinesPanel::setProcessing(bool processing)
{
    m_processing = processing;
    changed();
}

void RefundLinesPanel::clearCards()
{
    // Stops at one item so that the stretch survives. Deleting a card also deletes its tick and
    // field, which are its children, and with them their connections.
    while (m_cardColumn->count() > 1) {
        QLayoutItem *item = m_cardColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    // The lists hold plain pointers to widgets that have just been deleted, so they are emptied
    // before anything walks them again.
    m_ticks.clear();
    m_quantities.clear();
}

void RefundLinesPanel::addCard(qsizetype line)
{
    const SalesOrderLine &l = m_selection.invoice().lines.at(line);
    const QString n = QString::number(line);
    auto *card = new ui::Card(m_cards, QStringLiteral("refundCard_") + n);
    auto *row = new QHBoxLayout;
    auto *tick = new QCheckBox(card);
    tick->setObjectName(QStringLiteral("refundTick_") + n);
    tick->setChecked(m_selection.ticked(line));
    tick->setEnabled(m_selection.left(line) > 0);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(ui::label(l.description, ui::TextRole::body, card));
    QString sold = tr("Sold ") + numberText(l.quantity) + tr(" @ GHS ") + format::fixed(l.unitPrice);
    // With 5 sold and 3 left, this adds "refunded before: 2"; a line with no earlier refund shows
    // only what was sold.
    if (m_selection.left(line) < l.quantity)
        sold += tr(" \u00b7 refunded before: ") + numberText(l.quantity - m_selection.left(line));
    text->addWidget(ui::label(sold, ui::TextRole::helper, card, QStringLiteral("refundSold_") + n));
    auto *quantity = new QLineEdit(numberText(m_selection.quantity(line)), card);
    quantity->setObjectName(QStringLiteral("refundQty_") + n);
    quantity->setPlaceholderText(tr("Refund qty"));
    quantity->setToolTip(tr("Refund qty"));
    quantity->setFixedWidth(90);
    quantity->setAlignment(Qt::AlignRight);
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *qtyColumn = new QVBoxLayout;
    qtyColumn->setSpacing(2);
    qtyColumn->addWidget(ui::label(tr("Refund qty"), ui::TextRole::caption, card));
    qtyColumn->addWidget(quantity);
    row->addWidget(tick);
    row->addLayout(text, 1);
    row->addLayout(qtyColumn);
    card->column()->addLayout(row);
    // Inserting at count - 1 puts the card just before the stretch, so the cards keep the
    // invoice's order.
    m_cardColumn->insertWidget(m_cardColumn->count() - 1, card);
    // Appending in line order makes position i in both lists stand for invoice line i, which
    // toggleAll and changed rely on.
    m_ticks.append(tick);
    m_quantities.append(quantity);

    // Connected only after the initial values are set, so building a card does not write back into
    // the selection. The captured index stays valid because the cards are rebuilt whenever the
    // invoice changes.
    connect(tick, &QCheckBox::toggled, this, [this, line](bool on) {
        m_selection.setTicked(line, on);
        changed();
    });
    // The selection limits the typed number, but the field keeps the text as typed; the total
    // shows the quantity that counts.
    connect(quantity, &QLineEdit::textChanged, this, [this, line](const QString &typed) {
        m_selection.setQuantityText(line, typed);
        changed();
    });
}

void RefundLinesPanel::toggleAll()
{
    m_selection.toggleAll();
    for (qsizetype i = 0; i < m_ticks.size(); ++i) {
        // The selection already holds the new values. Unblocked, every setChecked and setText
        // would write back into it and run changed() once for each widget instead of once at the
        // end.
        const QSignalBlocker tickQuiet(m_ticks[i]);
        const QSignalBlocker qtyQuiet(m_quantities[i]);
        m_ticks[i]->setChecked(m_selection.ticked(i));
        m_quantities[i]->setText(numberText(m_selection.quantity(i)));
    }
    changed();
}

void RefundLinesPanel::changed()
{
    // While a refund is on its way the lines stay as it was sent.
    for (qsizetype i = 0; i < m_ticks.size(); ++i) {
        m_ticks[i]->setEnabled(!m_processing && m_selection.left(i) > 0);
        // A quantity can be edited only while its line is ticked; unticking keeps the number, so
        // ticking again brings it back.
        m_quantities[i]->setEnabled(!m_processing && m_selection.ticked(i));
    }
    m_toggleAll->setEnabled(!m_processing);
    m_toggleAll->setText(m_selection.allFull() ? tr("Clear all") : tr("Refund full"));
    const double total = m_selection.total();
    m_total->setText(tr("Refund total: GHS ") + format::fixed(total));
    m_process->setText(m_processing ? tr("Processing...") : tr("Process Refund"));
    // A zero total, from no ticks, zero quantities or free lines, leaves nothing to process.
    m_process->setEnabled(!m_processing && total > 0);
    Q_EMIT selectionChanged();
}

} // namespace tandivo::sales
