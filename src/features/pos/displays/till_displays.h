#pragma once

// The till's customer-facing displays: the pole display follows the cart's
// last line and total; the customer-display message is built at the same
// moments, with how far the order's lines are scrolled and whether the sale
// is being paid.

#include "features/pos/displays/customer_display.h"

#include <QObject>

#include <memory>

class QScrollBar;

namespace tandivo {
class AppScope;
}

namespace tandivo::pos {

class CartProvider;
class PoleFeed;

class TillDisplays : public QObject
{
    Q_OBJECT
public:
    // `lines`: the scroll bar of the order's lines. Once the till is shown
    // (the next turn of the event loop) the displays take up a sale left in the cart.
    TillDisplays(AppScope &scope, CartProvider &cart, QScrollBar *lines, QObject *parent);
    ~TillDisplays() override;

    bool paying() const { return m_paying; }
    // While paying is set the customer display's message says so.
    void setPaying(bool paying);

private:
    void broadcast();
    void mirrorScroll();

    AppScope &m_scope;
    CartProvider &m_cart;
    QScrollBar *m_scroll;
    std::unique_ptr<PoleFeed> m_pole;
    CustomerDisplayBus m_bus;
    bool m_paying = false;
    double m_scrollFraction = 0;
};

} // namespace tandivo::pos
