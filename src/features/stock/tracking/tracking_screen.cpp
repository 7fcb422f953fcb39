/*
 * Stacks an app bar with a back button over two tabs, the warranty lookup and the expiring stock.
 * Each tab is given as a factory that makes its view when TabPages calls it.
 */
#include "features/stock/tracking/tracking_screen.h"

#include "features/stock/tracking/track_rows.h"
#include "features/stock/tracking/tracking_views.h"

#include "shared/app_bar.h"
#include "shared/ui/tab_pages.h"

#include <QVBoxLayout>

namespace tandivo::stock {

TrackingScreen::TrackingScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_tabs(new ui::TabPages(QStringLiteral("trackingTabs"), this))
{
    setObjectName(QStringLiteral("trackingScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(tr("Serials & Expiry"), this);
    bar->addBackButton();
    column->addWidget(bar);
    // The factory keeps scope by reference, so the scope must outlive the screen.
    m_tabs->addTab(
        QStringLiteral("warranty"), tr("Warranty lookup"), [this, &scope] { return new WarrantyLookup(scope, this); },
        ui::TabLife::kept, kShieldTick);
    m_tabs->addTab(
        QStringLiteral("expiring"), tr("Expiring stock"), [this, &scope] { return new ExpiringStock(scope, this); },
        ui::TabLife::kept, Glyph::calendarToday);
    column->addWidget(m_tabs, 1);
    // The value must match one given to addTab, and is set once both tabs exist.
    m_tabs->setCurrent(QStringLiteral("warranty"));
}

} // namespace tandivo::stock
