// The till's side of restaurant service: the table board, the order panel's
// dine-in buttons and the bar's restaurant controls, wired to RestaurantTill.

#include "features/pos/pos_screen.h"

#include "core/async.h"
#include "features/pos/order_panel.h"
#include "features/pos/pay_buttons.h"
#include "features/pos/restaurant_till.h"
#include "features/pos/table_board.h"
#include "features/pos/till_bar.h"
#include "features/pos/till_shift.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"

namespace tandivo::pos {

// Wires the restaurant helper, the table board, the bar and the pay buttons to each other, then
// draws the tables once. Each call would add the connections again, so it belongs in one-time
// set-up.
void PosScreen::followRestaurant()
{
    RestaurantTill *r = m_restaurant;
    connect(r, &RestaurantTill::stateChanged, this, [this] {
        // Several emitters, such as openTable and loadWaitingOrder, have just emptied or refilled
        // the cart, so a selected line and a started entry would belong to the former order. Both
        // go before the redraws below read the state.
        m_state.selected = nullptr;
        m_state.buffer.clear();
        refreshBar();
        refreshBody();
        refreshPayButtons();
    });
    connect(r, &RestaurantTill::floorsChanged, this, &PosScreen::redrawTables);
    connect(r, &RestaurantTill::waitingChanged, this, [this] {
        redrawTables();
        refreshBar();
    });
    connect(r, &RestaurantTill::sendingChanged, this, [this] {
        refreshBar();
        refreshPayButtons();
    });

    connect(m_tablesPage, &TableBoard::tableChosen, r, &RestaurantTill::openTable);
    connect(m_tablesPage, &TableBoard::takeAwayRequested, this,
            [this] { chooseServiceType(QStringLiteral("TAKEAWAY")); });
    // The slot cannot wait for a coroutine, so the task is started detached here and in the
    // connections below.
    connect(m_tablesPage, &TableBoard::refreshRequested, r, [r] { startDetached(r->refreshAll()); });

    connect(m_bar, &TillBar::tableRequested, r, [r] { startDetached(r->pickTable()); });
    connect(m_bar, &TillBar::sendToKitchenRequested, r, [r] { startDetached(r->sendToKitchen()); });
    connect(m_bar, &TillBar::ordersTrayRequested, r, [r] { startDetached(r->showWaitingOrders()); });
    PayButtons *pay = m_panel->payButtons();
    connect(pay, &PayButtons::sendToKitchenRequested, r, [r] { startDetached(r->sendToKitchen()); });
    connect(pay, &PayButtons::tablesRequested, r, &RestaurantTill::backToTables);
    // The open shift goes with every sale.
    connect(m_shift, &TillShift::shiftChanged, this, [this] { m_state.shiftId = m_shift->shiftId(); });
    // The signals report later changes only, so the board is drawn once from what is held now.
    redrawTables();
}

void PosScreen::redrawTables()
{
    // The board gets all its data anew each time, the currency included, so a changed setting
    // shows at the next redraw.
    m_tablesPage->setTiles({.floors = m_restaurant->floors(),
                            .openByTable = m_restaurant->openByTable(),
                            .currency = m_scope.settings().settings().currency});
}

} // namespace tandivo::pos
