// The till's side of the checkout: starting it, and following it while it
// runs and after the sale.

#include "features/pos/pos_screen.h"

#include "core/async.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/catalogue/product_area.h"
#include "features/pos/checkout/checkout.h"
#include "features/pos/checkout/checkout_gate.h"
#include "features/pos/checkout/till_checkout_steps.h"
#include "features/pos/displays/till_displays.h"
#include "features/pos/order/order_panel.h"
#include "features/pos/restaurant/restaurant_till.h"
#include "features/pos/selling_layout.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"

#include <QLineEdit>

namespace tandivo::pos {

// Returns while the sale may still be running: the run is started detached, and the till follows
// its progress through the gate in followCheckout().
void PosScreen::checkout()
{
    if (checkingOut())
        return; // one press, one sale
    const BusinessSettings &business = m_scope.settings().settings();
    TillSnapshot till{.restaurant = business.isRestaurant() || business.isHotel(),
                      .serviceType = m_state.serviceType,
                      .tableId = m_state.tableId,
                      .shiftId = m_state.shiftId,
                      .openOrderId = m_state.openOrderId};
    // The selected line may be one the sweep removes.
    if (m_state.selected && m_state.selected->quantity <= 0) {
        // Applies at a quantity of 0 or below; a line with 1 stays selected. The buffer goes with
        // the selection because press() builds on it, so leftover digits would run into the next
        // line's entry.
        m_state.selected = nullptr;
        m_state.buffer.clear();
    }
    auto run = std::make_shared<Checkout>(m_scope, m_cart, m_gate,
                                          std::make_shared<TillCheckoutSteps>(m_scope, this));
    startDetached(runCheckout(std::move(run), std::move(till)));
}

// Asks the gate each time rather than keeping a flag here, so the sale actions that check this
// first cannot disagree with it.
bool PosScreen::checkingOut() const
{
    return m_gate.running();
}

void PosScreen::followCheckout()
{
    const bool running = checkingOut();
    // Tiles, scanning into the search box, the keypad, Clear and Payment.
    m_body->setEnabled(!running);
    // Only a change is passed on, since setPaying() broadcasts to the displays on each call.
    if (m_gate.paying() != m_displays->paying())
        setPaying(m_gate.paying());
    refreshBar();
    refreshPayButtons();
    // Disabling the body takes the keyboard focus from a field inside it. Once the run ends, the
    // search box gets it, unless an enabled widget of the till already holds it.
    if (!running && isVisible() && (!focusWidget() || !focusWidget()->isEnabled()))
        m_area->searchBox()->setFocus(Qt::OtherFocusReason);
}

void PosScreen::afterSale()
{
    // The state is reset before the redraws at the end, which would otherwise show the finished
    // sale's line or table. The service type and shift are kept for the next sale.
    m_state.selected = nullptr;
    m_state.buffer.clear();
    m_state.mobileTab = 0;
    m_state.tableId.reset();
    m_state.tableName.clear();
    m_restaurant->saleRecorded();
    m_selling->setPage(0);
    followCart();
    refreshBody();
}

void PosScreen::refreshWaitingOrders()
{
    startDetached(m_restaurant->refreshWaiting());
}

} // namespace tandivo::pos
