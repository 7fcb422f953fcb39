#include "features/pricing/pricing_manager.h"

#include "features/pricing/offers_screen.h"
#include "features/pricing/vouchers_screen.h"

#include "shared/icons.h"

#include <QTabBar>
#include <QVBoxLayout>

namespace tandivo::pricing {

PricingManager::PricingManager(AppScope &scope, QWidget *parent) : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("pricingManager"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("pricingTabs"));
    m_tabs->addTab(icons::icon(Glyph::localOffer, 18), tr("Offers"));
    m_tabs->addTab(icons::icon(Glyph::cardGiftcard, 18), tr("Vouchers"));
    m_tabs->setExpanding(true);
    m_layout->addWidget(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, &PricingManager::showTab);
    showTab(0);
}

void PricingManager::showTab(int index)
{
    if (m_page) {
        m_layout->removeWidget(m_page);
        // A request of the old page that still runs finds it gone.
        delete m_page;
    }
    if (index == 1)
        m_page = new VouchersScreen(m_scope, this);
    else
        m_page = new OffersScreen(m_scope, this);
    m_layout->addWidget(m_page, 1);
}

} // namespace tandivo::pricing
