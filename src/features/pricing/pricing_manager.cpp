/*
 * Puts the offers and vouchers screens behind two tabs and opens on the offers. Each tab is
 * registered with a function that creates its screen, not with a finished page.
 */
#include "features/pricing/pricing_manager.h"

#include "features/pricing/offers_screen.h"
#include "features/pricing/vouchers_screen.h"

#include "shared/icons.h"
#include "shared/ui/tab_pages.h"

#include <QVBoxLayout>

namespace tandivo::pricing {

PricingManager::PricingManager(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_tabs(new ui::TabPages(QStringLiteral("pricingTabs"), this))
{
    setObjectName(QStringLiteral("pricingManager"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tabs);
    // The function is kept for later calls, so the scope is captured as a pointer and must outlive
    // this widget. The new page gets the manager as its parent.
    m_tabs->addTab(
        QStringLiteral("offers"), tr("Offers"), [this, s = &scope] { return new OffersScreen(*s, this); },
        ui::TabLife::remade, Glyph::localOffer);
    m_tabs->addTab(
        QStringLiteral("vouchers"), tr("Vouchers"),
        [this, s = &scope] { return new VouchersScreen(*s, this); }, ui::TabLife::remade,
        Glyph::cardGiftcard);
    m_tabs->setCurrent(QStringLiteral("offers"));
}

QWidget *PricingManager::page() const
{
    return m_tabs->page();
}

} // namespace tandivo::pricing
