#pragma once

// The till's side of restaurant service: the table board drawn from the
// floors and the open orders, and the restaurant controls of the board, the
// bar and the pay buttons handed to RestaurantTill.

#include <QObject>

namespace tandivo {
class AppScope;
}

namespace tandivo::pos {

class PayButtons;
class RestaurantTill;
class TableBoard;
class TillBar;

class TillTables : public QObject
{
    Q_OBJECT
public:
    TillTables(AppScope &scope, RestaurantTill &restaurant, TableBoard *board, TillBar *bar, PayButtons *pay,
               QObject *parent);

    void redraw();

Q_SIGNALS:
    // The board's "take away": the till leaves dine-in.
    void takeAwayRequested();

private:
    AppScope &m_scope;
    RestaurantTill &m_restaurant;
    TableBoard *m_board;
};

} // namespace tandivo::pos
