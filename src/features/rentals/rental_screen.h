#pragma once

// "Rentals": the rental orders filtered by status, the newest load's answer
// only; one order in a sheet with the moves its status allows, each sent
// under a client UUID of its own; "New rental" opens the booking form over
// the local catalogue's rentable items and the customers read streamed;
// "Rental items" opens the product editor for a new rentable item.

#include "data/models/customer.h"
#include "data/models/product.h"
#include "services/catalog/product_list.h"
#include "services/rentals/rental_draft.h"
#include "services/rentals/rental_order.h"
#include "services/rentals/rental_service.h"
#include "services/sync/action_key.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QWidget>

namespace tandivo {
class AppBar;
class AppScope;
namespace ui {
class FilterChips;
class RecordActionsPage;
template <typename R> class RecordModel;
} // namespace ui
} // namespace tandivo

namespace tandivo::rentals {

class RentalScreen : public QWidget
{
    Q_OBJECT
public:
    explicit RentalScreen(AppScope &scope, QWidget *parent = nullptr);
    ~RentalScreen() override;

    QCoro::Task<> load();
    // The status filter: "" for all.
    QString filter() const;
    const QList<RentalOrder> &orders() const;
    // The catalogue's rentable items, in its order, as the last load found them.
    const QList<Product> &rentalItems() const { return m_items; }
    const QList<Customer> &customers() const { return m_customers; }

    QCoro::Task<> openOrder(int row);
    QCoro::Task<> newRental();
    void addRentalItem();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<QList<RentalOrder>> readOrders(QString status);
    QCoro::Task<> readRentalItems();
    QCoro::Task<> move(RentalOrder order, RentalMove how);
    QString currency() const;
    void setEmptyState();

    AppScope &m_scope;
    RentalService m_service;
    AppBar *m_bar;
    ui::FilterChips *m_chips;
    ui::RecordActionsPage *m_page;
    ui::RecordModel<RentalOrder> *m_model;
    QList<Customer> m_customers;
    QList<Product> m_items;
    catalog::ProductList m_itemsOf; // the catalogue m_items were picked from
    QHash<QString, ActionKey> m_moveKeys; // per order and move
    bool m_shown = false;
};

} // namespace tandivo::rentals
