/*
 * Lays out the untaxed amount, the tax and the total in a two-column grid, captions left and
 * amounts right. The labels start empty and are filled by showAmounts, which calculates nothing:
 * the caller passes all three sums, and must call again after each change.
 */
#include "features/sales/editor/sales_totals_block.h"

#include "core/format.h"
#include "shared/ui/labels.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace tandivo::sales {

SalesTotalsBlock::SalesTotalsBlock(QWidget *parent)
    : QWidget(parent),
      m_untaxed(ui::label(QString(), ui::TextRole::body, this, QStringLiteral("untaxedAmount"))),
      m_tax(ui::label(QString(), ui::TextRole::body, this, QStringLiteral("taxAmount"))),
      m_taxCaption(ui::label(tr("Tax"), ui::TextRole::body, this)),
      m_total(ui::label(QString(), ui::TextRole::title, this, QStringLiteral("totalAmount")))
{
    setObjectName(QStringLiteral("salesTotals"));
    setMaximumWidth(280);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(6);
    grid->addWidget(ui::label(tr("Untaxed Amount"), ui::TextRole::body, this), 0, 0);
    grid->addWidget(m_untaxed, 0, 1, Qt::AlignRight);
    grid->addWidget(m_taxCaption, 1, 0);
    grid->addWidget(m_tax, 1, 1, Qt::AlignRight);
    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    // Spans both columns, so the line runs under captions and amounts alike.
    grid->addWidget(rule, 2, 0, 1, 2);
    grid->addWidget(ui::label(tr("Total"), ui::TextRole::title, this), 3, 0);
    grid->addWidget(m_total, 3, 1, Qt::AlignRight);
}

void SalesTotalsBlock::showAmounts(const QString &currency, double subtotal, double tax, double total)
{
    m_untaxed->setText(format::money(currency, subtotal));
    m_tax->setText(format::money(currency, tax));
    // Caption and amount are shown or hidden together. With a tax of 0 both go, leaving the
    // untaxed amount above the rule.
    m_tax->setVisible(tax > 0);
    m_taxCaption->setVisible(tax > 0);
    m_total->setText(format::money(currency, total));
}

} // namespace tandivo::sales
