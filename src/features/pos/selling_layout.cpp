/*
 * Places the same three till widgets either side by side or as one page at a time, depending on
 * the width. Resizing picks the mode and arrange() rebuilds the layout for it, while setPage()
 * only swaps visibility within the narrow mode. The chosen page is remembered while wide and takes
 * effect at the next narrow arrangement.
 */
#include "features/pos/selling_layout.h"

#include "features/pos/catalogue/product_area.h"
#include "features/pos/mobile_pos_bar.h"
#include "features/pos/order/order_panel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace tandivo::pos {

SellingLayout::SellingLayout(OrderPanel *panel, ProductArea *area, MobilePosBar *bar, QWidget *parent)
    : QWidget(parent), m_panel(panel), m_area(area), m_bar(bar), m_divider(new QFrame(this))
{
    setObjectName(QStringLiteral("sellingLayout"));
    for (QWidget *w :
         {static_cast<QWidget *>(panel), static_cast<QWidget *>(area), static_cast<QWidget *>(bar)})
        w->setParent(this);
    m_divider->setObjectName(QStringLiteral("panelDivider"));
    m_divider->setFrameShape(QFrame::VLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->setFixedWidth(1);
    arrange(true);
}

void SellingLayout::setPage(int page)
{
    // Any number other than 1 means the catalogue.
    m_page = page == 1 ? 1 : 0;
    if (!m_wide) {
        m_area->setVisible(m_page == 0);
        m_panel->setVisible(m_page == 1);
    }
}

void SellingLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= breakpoint;
    // Resizing within one mode keeps the layout: going from 800 to 900 changes nothing, from 720
    // to 719 rebuilds it.
    if (wide != m_wide || !m_arranged)
        arrange(wide);
}

void SellingLayout::arrange(bool wide)
{
    m_wide = wide;
    m_arranged = isVisible() || width() > 0;
    // Visibility first: a layout that saw both pages stacked for a moment
    // would raise the window's minimum height and grow it for good.
    m_divider->setVisible(wide);
    m_bar->setVisible(!wide);
    m_panel->setVisible(wide || m_page == 1);
    m_area->setVisible(wide || m_page == 0);
    // A widget holds one layout at a time, so the old one must go before the new one can be
    // installed.
    delete layout(); // the widgets stay; only their places change
    if (wide) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        m_panel->setFixedWidth(panelWidth);
        row->addWidget(m_panel);
        row->addWidget(m_divider);
        row->addWidget(m_area, 1);
    } else {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        // Lifts the fixed width set by the wide mode; otherwise the order page would stay 360
        // pixels wide.
        m_panel->setMinimumWidth(0);
        m_panel->setMaximumWidth(QWIDGETSIZE_MAX);
        column->addWidget(m_area, 1);
        column->addWidget(m_panel, 1);
        column->addWidget(m_bar);
    }
}

} // namespace tandivo::pos
