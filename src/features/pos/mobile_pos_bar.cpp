/*
 * Offers two buttons that ask for a page and styles them for the page in view. A click just emits
 * pageChosen(); the look changes when setState() is called with the page, the line count and the
 * total.
 */
#include "features/pos/mobile_pos_bar.h"

#include "features/pos/figures/count_badge.h"
#include "features/pos/figures/till_text.h"
#include "shared/icons.h"
#include "shared/ui/buttons.h"
#include "shared/ui/roles.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tandivo::pos {

// The badge is built on m_order, so m_order must stay declared before m_badge in the class.
MobilePosBar::MobilePosBar(QWidget *parent)
    : QWidget(parent),
      m_products(ui::button(ui::ButtonRole::outlined, QStringLiteral("productsPage"), tr("Products"), this)),
      m_order(ui::button(ui::ButtonRole::filled, QStringLiteral("orderPage"), QString(), this)),
      m_badge(new CountBadge(m_order))
{
    setObjectName(QStringLiteral("mobilePosBar"));
    ui::setSurfaceRole(this, ui::SurfaceRole::elevatedCard);
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(8);
    row->addWidget(m_products, 1);
    row->addWidget(m_order, 2);
    connect(m_products, &QPushButton::clicked, this, [this] { Q_EMIT pageChosen(0); });
    connect(m_order, &QPushButton::clicked, this, [this] { Q_EMIT pageChosen(1); });
    setState(0, 0, 0);
}

void MobilePosBar::setState(int page, int lines, double total)
{
    // The page shown has its button in the light tone; the other is a plain one.
    ui::setRole(m_products, page == 0 ? ui::ButtonRole::chip : ui::ButtonRole::outlined);
    // Has to come before setChecked(), which has no effect on a button that is not checkable.
    m_products->setCheckable(page == 0);
    m_products->setChecked(page == 0);
    // The line count appears either in the text or in the badge. Three lines totalling 40 read
    // "Order (3) · GHS 40.00" here, and "Order · GHS 40.00" with a badge of 3 otherwise.
    if (page == 1) {
        ui::setRole(m_order, ui::ButtonRole::chip);
        m_order->setCheckable(true);
        m_order->setChecked(true);
        m_order->setIcon({});
        m_order->setText(tr("Order (%1) · %2").arg(lines).arg(tillMoney(total)));
        m_badge->setCount(0);
    } else {
        ui::setRole(m_order, ui::ButtonRole::filled);
        // Turning this off also drops the checked state left over from the order page.
        m_order->setCheckable(false);
        m_order->setIcon(icons::icon(Glyph::receiptLong, 18, ui::contentColor(ui::ButtonRole::filled)));
        m_order->setText(tr("Order · %1").arg(tillMoney(total)));
        m_badge->setCount(lines);
    }
}

} // namespace tandivo::pos
