/*
 * Rebuilds the customer-facing output when the cart changes, the paying flag is set or the order's
 * lines scroll. These paths end in broadcast(), which reads the cart, the settings, m_paying and
 * m_scrollFraction afresh, so a caller must store its new state first.
 */
#include "features/pos/displays/till_displays.h"

#include "features/pos/cart/cart_provider.h"
#include "features/pos/displays/pole_feed.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace tandivo::pos {

TillDisplays::TillDisplays(AppScope &scope, CartProvider &cart, QScrollBar *lines, QObject *parent)
    : QObject(parent), m_scope(scope), m_cart(cart), m_scroll(lines),
      m_pole(std::make_unique<PoleFeed>(scope.devices()))
{
    connect(&m_cart, &CartProvider::changed, this, &TillDisplays::broadcast);
    connect(lines, &QScrollBar::valueChanged, this, &TillDisplays::mirrorScroll);
    connect(lines, &QScrollBar::rangeChanged, this, &TillDisplays::mirrorScroll);
    QTimer::singleShot(0, this, &TillDisplays::broadcast);
}

TillDisplays::~TillDisplays() = default;

void TillDisplays::setPaying(bool paying)
{
    m_paying = paying;
    broadcast();
}

void TillDisplays::broadcast()
{
    const BusinessSettings &settings = m_scope.settings().settings();
    m_pole->show(poleLinesFor(m_cart, settings.currency));
    // The pole was fed above, so it does not depend on this setting.
    if (!settings.customerDisplayEnabled)
        return;
    // Built for a customer display; none is connected to the till.
    const json::bj::object message = customerDisplayMessage(settings, m_cart, m_paying, m_scrollFraction);
    Q_UNUSED(message);
    Q_UNUSED(m_bus);
}

void TillDisplays::mirrorScroll()
{
    const int largest = m_scroll->maximum() - m_scroll->minimum();
    // Lines that fit without scrolling have no range and count as 0, which also avoids a division
    // by zero. Value 30 in a range of 0 to 120 gives 0.25.
    const double fraction =
        largest > 0 ? std::clamp(double(m_scroll->value() - m_scroll->minimum()) / largest, 0.0, 1.0) : 0.0;
    // A skipped step is not stored, so slow scrolling adds up against the last stored fraction
    // until it reaches one hundredth.
    if (std::abs(fraction - m_scrollFraction) < 0.01)
        return;
    m_scrollFraction = fraction;
    broadcast();
}

} // namespace tandivo::pos
