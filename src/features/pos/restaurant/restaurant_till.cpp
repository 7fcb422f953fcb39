/*
 * Keeps the floors and waiting orders up to date and moves the till between tables. Reads are
 * coroutines that check after waiting whether the till still exists, and they end in a signal on
 * which the screen redraws. Waiting orders pass through the fulfilment's filter before they are
 * stored, so the board, the table picker and the tray count work from the same list. Actions that
 * replace the cart first ask the checkout gate, then change the shared state, and emit
 * stateChanged last.
 */
#include "features/pos/restaurant/restaurant_till.h"

#include "core/async.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/checkout/checkout_gate.h"
#include "features/pos/checkout/order_fulfilment.h"
#include "features/pos/restaurant/table_picker_dialog.h"
#include "features/pos/till_state.h"
#include "services/restaurant/restaurant_service.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/guarded.h"

#include <QTimer>

namespace tandivo::pos {

// A plain product "p1" gives "p1|", its variant "v2" gives "p1|v2", so the two are counted apart.
QString kitchenKey(const CartLine &line)
{
    return line.product.id + QLatin1Char('|') + (line.variant ? line.variant->id : QString());
}

RestaurantTill::RestaurantTill(AppScope &scope, TillState &state, CartProvider &cart,
                               catalog::CatalogProvider &catalog, QWidget *till)
    : QObject(till), m_scope(scope), m_state(state), m_cart(cart), m_catalog(catalog),
      m_fulfilment(scope.shared<OrderFulfilment>()), m_gate(scope.shared<CheckoutGate>()), m_till(till),
      m_refresh(new QTimer(this))
{
    m_refresh->setInterval(defaultRefreshInterval);
    connect(m_refresh, &QTimer::timeout, this, [this] { startDetached(refreshWaiting()); });
    // The business type may become known after the till opened.
    connect(&scope.settings(), &SettingsProvider::changed, this, [this] {
        // Settings may change often; the floors are fetched here only while none are held.
        if (isRestaurant() && m_floors.isEmpty())
            startDetached(loadFloors());
    });
}

// Waiting orders are read for every kind of business, floors only for restaurants and hotels. The
// timer's first tick comes a full interval later, hence the immediate read.
void RestaurantTill::start()
{
    if (isRestaurant())
        startDetached(loadFloors());
    startDetached(refreshWaiting());
    m_refresh->start();
}

void RestaurantTill::setRefreshInterval(std::chrono::milliseconds interval)
{
    m_refresh->setInterval(interval);
}

bool RestaurantTill::isRestaurant() const
{
    const BusinessSettings &business = m_scope.settings().settings();
    return business.isRestaurant() || business.isHotel();
}

QHash<QString, WaitingOrder> RestaurantTill::openByTable() const
{
    QHash<QString, WaitingOrder> byTable;
    for (const WaitingOrder &order : m_waiting) {
        // Orders without a table, such as take-away, have no place on the board.
        if (order.tableId)
            byTable.insert(*order.tableId, order);
    }
    return byTable;
}

QCoro::Task<> RestaurantTill::loadFloors()
{
    QCoro::Task<QList<DiningFloor>> request = RestaurantService(m_scope.api()).floors();
    std::optional<QList<DiningFloor>> floors =
        co_await ui::guarded(m_till, std::move(request), ui::OnFailure::silent());
    if (!floors)
        co_return; // failed (the last floors stay) or the till went away
    m_floors = std::move(*floors);
    Q_EMIT floorsChanged();
}

// Loads the billed orders, sends unsent fulfilments again, then reads the waiting list. After each
// wait it stops if the till has gone or a newer read has begun.
QCoro::Task<> RestaurantTill::refreshWaiting()
{
    if (!m_till)
        co_return;
    // Numbered before the first wait: if read 5 starts while read 4 is under way, 4 no longer
    // counts as current and its answer is dropped.
    const int load = m_waitingLoads.next();
    QPointer<RestaurantTill> self(this);
    // The orders billed before a restart are left out like the others.
    QCoro::Task<> billed = m_fulfilment.load();
    co_await std::move(billed);
    // Without the billed orders the list could not be filtered, and paid orders would show as
    // open, so no read is made.
    if (!self || !m_till || !m_waitingLoads.isCurrent(load) || !m_fulfilment.isLoaded())
        co_return;
    if (m_fulfilment.hasUnsent()) {
        // A paid order's earlier request got no answer: try again first.
        QCoro::Task<> fulfil = m_fulfilment.send(m_scope.api());
        co_await std::move(fulfil);
        if (!self || !m_till || !m_waitingLoads.isCurrent(load))
            co_return;
    }
    QCoro::Task<QList<WaitingOrder>> request = RestaurantService(m_scope.api()).waitingOrders();
    std::optional<QList<WaitingOrder>> waiting =
        co_await ui::guarded(m_till, std::move(request), ui::OnFailure::silent());
    // The empty answer is tested first: it may mean that the till has gone, and then
    // m_waitingLoads must not be touched.
    if (!waiting || !m_waitingLoads.isCurrent(load))
        co_return; // failed, gone, or overtaken by a newer read
    setWaiting(std::move(*waiting));
}

void RestaurantTill::setWaiting(QList<WaitingOrder> waiting)
{
    // Filtered before it is stored, so the count in the state matches the list that the board
    // draws.
    m_waiting = m_fulfilment.unbilled(std::move(waiting));
    m_state.waitingOrders = int(m_waiting.size());
    Q_EMIT waitingChanged();
}

QCoro::Task<> RestaurantTill::refreshAll()
{
    QPointer<RestaurantTill> self(this);
    co_await loadFloors();
    // The till may have closed while the floors were loading.
    if (self)
        co_await refreshWaiting();
}

void RestaurantTill::openTable(const DiningTable &table)
{
    if (m_gate.running())
        return;
    // A local map, so the order found in it stays valid while loadWaitingOrder changes the till.
    const QHash<QString, WaitingOrder> open = openByTable();
    if (const auto it = open.constFind(table.id); it != open.constEnd()) {
        loadWaitingOrder(*it);
        return;
    }
    // The record of sent items goes with the cart, so everything entered for the new table counts
    // as unsent.
    m_cart.clear();
    m_sent.clear();
    m_state.tableId = table.id;
    m_state.tableName = table.name;
    m_state.serviceType = dineInService;
    m_state.openOrderId.reset();
    Q_EMIT stateChanged();
}

// m_picking is held from the press until the dialog is answered, so a second press opens no second
// picker.
QCoro::Task<> RestaurantTill::pickTable()
{
    if (m_picking || m_gate.running())
        co_return;
    m_picking = true;
    QPointer<RestaurantTill> self(this);
    // Floors are fetched only when none are held, while the waiting orders are always read anew to
    // show which tables are taken.
    if (m_floors.isEmpty())
        co_await loadFloors();
    if (self)
        co_await refreshWaiting();
    if (!self || !m_till) {
        if (self)
            m_picking = false;
        co_return;
    }
    QCoro::Task<std::optional<DiningTable>> asked =
        askForTable(m_till, m_floors, m_state.tableId, openByTable(), m_scope.settings().settings().currency);
    const std::optional<DiningTable> table = co_await std::move(asked);
    if (!self)
        co_return;
    m_picking = false;
    // openTable checks the gate again, as a checkout may have begun while the dialog was open.
    if (table)
        openTable(*table);
}

// The service type is left as it is, so a dine-in till stays in dine-in.
void RestaurantTill::backToTables()
{
    if (m_gate.running())
        return;
    m_cart.clear();
    forgetTable();
    m_state.openOrderId.reset();
    Q_EMIT stateChanged();
}

// The sent quantities belong to the order at the table and go with it. The loaded order's id is
// not touched here; both callers reset it themselves.
void RestaurantTill::forgetTable()
{
    m_sent.clear();
    m_state.tableId.reset();
    m_state.tableName.clear();
}

void RestaurantTill::setSending(bool sending)
{
    // Only a real change is signalled, which spares the bar and pay buttons a needless redraw.
    if (m_sending == sending)
        return;
    m_sending = sending;
    Q_EMIT sendingChanged(sending);
}

std::optional<QString> RestaurantTill::saleServiceType() const
{
    return isRestaurant() ? std::optional<QString>(m_state.serviceType) : std::nullopt;
}

std::optional<QString> RestaurantTill::saleTableId() const
{
    // The state may still hold a table after a change to take-away; the sale must not carry it.
    if (!isRestaurant() || m_state.serviceType != dineInService)
        return std::nullopt;
    return m_state.tableId;
}

void RestaurantTill::saleRecorded()
{
    forgetTable();
    m_state.openOrderId.reset();
    Q_EMIT stateChanged();
    // A difference in size means a billed order is still listed: with 6 waiting and 5 unbilled,
    // the list is filtered and announced at once, without waiting for the next read.
    if (m_waiting.size() != m_fulfilment.unbilled(m_waiting).size())
        setWaiting(m_waiting);
}

} // namespace tandivo::pos
