/*
 * Wires the restaurant controls to RestaurantTill and redraws the board from its data. Control
 * runs from a button's signal to a RestaurantTill call; data comes back when floorsChanged or
 * waitingChanged triggers redraw(), which reads everything afresh.
 */
#include "features/pos/restaurant/till_tables.h"

#include "core/async.h"
#include "features/pos/order/pay_buttons.h"
#include "features/pos/restaurant/restaurant_till.h"
#include "features/pos/restaurant/table_board.h"
#include "features/pos/till_bar.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"

namespace tandivo::pos {

TillTables::TillTables(AppScope &scope, RestaurantTill &restaurant, TableBoard *board, TillBar *bar,
                       PayButtons *pay, QObject *parent)
    : QObject(parent), m_scope(scope), m_restaurant(restaurant), m_board(board)
{
    RestaurantTill *r = &restaurant;
    connect(r, &RestaurantTill::floorsChanged, this, &TillTables::redraw);
    connect(r, &RestaurantTill::waitingChanged, this, &TillTables::redraw);

    connect(board, &TableBoard::tableChosen, r, &RestaurantTill::openTable);
    connect(board, &TableBoard::takeAwayRequested, this, &TillTables::takeAwayRequested);
    // refreshAll() and its like return tasks, which a plain connection would drop, so
    // startDetached() runs them. With `r` as context the connections end when it is destroyed.
    connect(board, &TableBoard::refreshRequested, r, [r] { startDetached(r->refreshAll()); });

    connect(bar, &TillBar::tableRequested, r, [r] { startDetached(r->pickTable()); });
    connect(bar, &TillBar::sendToKitchenRequested, r, [r] { startDetached(r->sendToKitchen()); });
    connect(bar, &TillBar::ordersTrayRequested, r, [r] { startDetached(r->showWaitingOrders()); });
    connect(pay, &PayButtons::sendToKitchenRequested, r, [r] { startDetached(r->sendToKitchen()); });
    connect(pay, &PayButtons::tablesRequested, r, &RestaurantTill::backToTables);
    // The signals report only later changes, so the first drawing is made here.
    redraw();
}

void TillTables::redraw()
{
    // currentTableId is left unset, so no tile on the board is filled as current.
    m_board->setTiles({.floors = m_restaurant.floors(),
                       .openByTable = m_restaurant.openByTable(),
                       .currency = m_scope.settings().settings().currency});
}

} // namespace tandivo::pos
