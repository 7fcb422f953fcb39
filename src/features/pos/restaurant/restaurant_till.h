#pragma once

// Restaurant service at the till (restaurant and hotel businesses): the
// floors and tables, the orders waiting on the service, and what the
// cashier does with them - open a table, send the unsent items to the
// kitchen and hand the whole order to the service, load a waiting order back
// into the cart to bill it. The till screen owns one and redraws on its
// signals; its service type, table and loaded order live in the till's
// TillState.
//
// The waiting orders are read when the till opens and every 10 seconds
// (setRefreshInterval) until it closes; an answer to a read that a newer one
// has overtaken is dropped. Reads fail silently: the last lists stay. Orders
// billed here (in this run or an earlier one) and not yet marked fulfilled
// are sent again before a read and left out of it.
//
// What the kitchen has had is kept per cart-line key (product id, "|",
// variant id). It is recorded as soon as the kitchen took a ticket, so a
// retry after a failed hand-over never sends the same items again.

#include "features/pos/cart/cart_line.h"
#include "services/restaurant/dining_floor.h"
#include "services/restaurant/waiting_order.h"
#include "services/sync/action_key.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class QTimer;

namespace tandivo {
class AppScope;
}

namespace tandivo::catalog {
class CatalogProvider;
} // namespace tandivo::catalog

namespace tandivo::pos {

class CartProvider;
class CheckoutGate;
class OrderFulfilment;
struct TillState;

// The key of a cart line in what the kitchen has had.
QString kitchenKey(const CartLine &line);

class RestaurantTill : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultRefreshInterval{10000};

    // `till` is the till screen: the parent, where snack bars and dialogs show.
    RestaurantTill(AppScope &scope, TillState &state, CartProvider &cart, catalog::CatalogProvider &catalog,
                   QWidget *till);

    // The first reads and the periodic refresh of the waiting orders.
    void start();
    void setRefreshInterval(std::chrono::milliseconds interval);

    bool isRestaurant() const;
    const QList<DiningFloor> &floors() const { return m_floors; }
    const QList<WaitingOrder> &waiting() const { return m_waiting; }
    // Table id to its waiting order; of two naming one table the later wins.
    QHash<QString, WaitingOrder> openByTable() const;
    const QHash<QString, double> &sentToKitchen() const { return m_sent; }
    bool isSending() const { return m_sending; }

    QCoro::Task<> loadFloors();
    QCoro::Task<> refreshWaiting();
    // The board's refresh: the floors, then the waiting orders.
    QCoro::Task<> refreshAll();

    // A table tapped: its waiting order loaded, or a new order for it (the
    // cart emptied without asking).
    void openTable(const DiningTable &table);
    // The table picker, after fresh floors and waiting orders.
    QCoro::Task<> pickTable();
    // Drops the current order and table: with dine-in the board returns.
    void backToTables();
    // Sends the unsent items to the kitchen, then hands the whole order to
    // the service; on success the cart and the table are let go.
    QCoro::Task<> sendToKitchen();
    // The waiting-orders sheet; the order chosen is loaded.
    QCoro::Task<> showWaitingOrders();
    // Replaces the cart with the order's lines (prices from the catalogue),
    // everything counted as already in the kitchen.
    void loadWaitingOrder(const WaitingOrder &order);

    // For checkout, once a sale is paid: the sale's service type (restaurant
    // and hotel businesses only) and table (dine-in at a table only).
    std::optional<QString> saleServiceType() const;
    std::optional<QString> saleTableId() const;
    // After checkout recorded a sale (marking a billed order fulfilled is
    // the checkout's): forgets the table, the loaded order and what the
    // kitchen had, and no longer shows the billed order.
    void saleRecorded();

Q_SIGNALS:
    // The service type, table or loaded order changed.
    void stateChanged();
    void floorsChanged();
    void waitingChanged();
    void sendingChanged(bool sending);

private:
    void setSending(bool sending);
    void forgetTable();
    void setWaiting(QList<WaitingOrder> waiting);
    QString missingText(const QStringList &names) const;

    AppScope &m_scope;
    TillState &m_state;
    CartProvider &m_cart;
    catalog::CatalogProvider &m_catalog;
    OrderFulfilment &m_fulfilment;
    // While a checkout runs the cart is the sale's: no table, order or
    // kitchen action touches it.
    const CheckoutGate &m_gate;
    QPointer<QWidget> m_till;
    QTimer *m_refresh;
    ui::LoadSequence m_waitingLoads;
    QList<DiningFloor> m_floors;
    QList<WaitingOrder> m_waiting;
    QHash<QString, double> m_sent;
    // The same ticket sent again after a failure makes no second ticket.
    ActionKey m_kitchenKey;
    bool m_sending = false;
    bool m_picking = false;
};

} // namespace tandivo::pos
