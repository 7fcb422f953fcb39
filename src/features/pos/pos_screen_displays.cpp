// The till's customer-facing displays: the pole display follows the cart's
// last line and total; the customer-display message is built at the same
// moments.

#include "features/pos/pos_screen.h"

#include "features/pos/cart_provider.h"
#include "features/pos/order_panel.h"
#include "features/pos/pole_feed.h"
#include "features/pos/row_button_view.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tandivo::pos {

void PosScreen::startDisplays()
{
    m_pole = std::make_unique<PoleFeed>(m_scope.devices());
    connect(&m_cart, &CartProvider::changed, this, &PosScreen::broadcastDisplay);
    QScrollBar *scroll = m_panel->lineView()->verticalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, this, &PosScreen::mirrorScroll);
    connect(scroll, &QScrollBar::rangeChanged, this, &PosScreen::mirrorScroll);
    // Once the till is shown: the displays take up a sale left in the cart.
    QTimer::singleShot(0, this, &PosScreen::broadcastDisplay);
}

void PosScreen::setPaying(bool paying)
{
    m_paying = paying;
    broadcastDisplay();
}

void PosScreen::broadcastDisplay()
{
    const BusinessSettings &settings = m_scope.settings().settings();
    m_pole->show(poleLinesFor(m_cart, settings.currency));
    if (!settings.customerDisplayEnabled)
        return;
    // Built for a customer display; none is connected to the till.
    const json::bj::object message = customerDisplayMessage(settings, m_cart, m_paying, m_scrollFraction);
    Q_UNUSED(message);
}

void PosScreen::mirrorScroll()
{
    const QScrollBar *scroll = m_panel->lineView()->verticalScrollBar();
    const int largest = scroll->maximum() - scroll->minimum();
    const double fraction =
        largest > 0 ? std::clamp(double(scroll->value() - scroll->minimum()) / largest, 0.0, 1.0) : 0.0;
    if (std::abs(fraction - m_scrollFraction) < 0.01)
        return;
    m_scrollFraction = fraction;
    broadcastDisplay();
}

} // namespace tandivo::pos
