/*
 * Lays out up to four caption-and-amount rows and fills them from the cart. The constructor builds
 * all rows once with empty amounts; present then sets their texts and hides those that don't
 * apply. It reads the cart only when called and keeps no link to it, so it must be called again
 * after a change to the cart.
 */
#include "features/pos/order/order_totals.h"

#include "features/pos/cart/cart_provider.h"
#include "features/pos/figures/till_text.h"
#include "shared/icons.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {

// A row of a caption at the left and an amount at the right.
QWidget *totalsRow(QWidget *parent, QLabel *caption, QLabel *amount, QLabel *glyph = nullptr)
{
    // The labels arrive with another parent; adding them to this row's layout makes them children
    // of the row. Hiding the row therefore hides caption, amount and glyph together.
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (glyph)
        layout->addWidget(glyph);
    // The caption takes the spare width, which pushes the amount to the right edge.
    layout->addWidget(caption, 1);
    layout->addWidget(amount);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

} // namespace

OrderTotals::OrderTotals(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orderTotals"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(2);

    m_offersLabel = ui::label(QString(), ui::TextRole::success, this, QStringLiteral("offersLabel"));
    m_offersAmount = ui::label(QString(), ui::TextRole::success, this, QStringLiteral("offersAmount"));
    m_offers = totalsRow(this, m_offersLabel, m_offersAmount,
                         icons::label(Glyph::localOffer, 16, ui::color(ui::ColorRole::success), this));
    m_offers->setObjectName(QStringLiteral("offersRow"));

    m_untaxedAmount = ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("untaxedAmount"));
    m_untaxed = totalsRow(this, ui::label(tr("Untaxed"), ui::TextRole::helper, this), m_untaxedAmount);
    m_untaxed->setObjectName(QStringLiteral("untaxedRow"));

    m_taxAmount = ui::label(QString(), ui::TextRole::helper, this, QStringLiteral("taxAmount"));
    m_tax = totalsRow(this, ui::label(tr("Tax"), ui::TextRole::helper, this), m_taxAmount);
    m_tax->setObjectName(QStringLiteral("taxRow"));

    m_total = ui::label(QString(), ui::TextRole::title, this, QStringLiteral("totalAmount"));
    QLabel *totalCaption = ui::label(tr("Total"), ui::TextRole::title, this);
    // Kept in a local variable because this row is never hidden; only its amount is needed later.
    QWidget *total = totalsRow(this, totalCaption, m_total);

    for (QWidget *w : {m_offers, m_untaxed, m_tax, total})
        column->addWidget(w);
}

void OrderTotals::present(const CartProvider &cart)
{
    const double savings = cart.offerSavings();
    // The small threshold keeps a tiny remainder of floating-point sums from showing a row: 0.0004
    // stays hidden, 0.01 is shown.
    m_offers->setVisible(savings > 0.001);
    // The cart's own label is used when it has one, otherwise the general caption.
    m_offersLabel->setText(cart.basketLabel().value_or(tr("Offers")));
    m_offersAmount->setText(QStringLiteral("- ") + tillMoney(savings));

    const double tax = cart.taxTotal();
    // Without tax the untaxed row goes as well, leaving the total to stand alone. The texts below
    // are set even for hidden rows, so no old amount can reappear with a row.
    m_untaxed->setVisible(tax > 0);
    m_tax->setVisible(tax > 0);
    m_untaxedAmount->setText(tillMoney(cart.subtotal()));
    m_taxAmount->setText(tillMoney(tax));
    m_total->setText(tillMoney(cart.total()));
}

} // namespace tandivo::pos
