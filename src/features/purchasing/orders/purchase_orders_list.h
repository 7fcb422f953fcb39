#pragma once

// The "On order" stage: the open purchase orders, one card each, with what
// is still due, how long it has waited (red and bold after 20 days), the
// deposits paid, and Edit, Cancel, Pay (a deposit) and Receive. Balances and
// deliveries are the service's; this view shows them and sends what the user
// does. The cards are made only for the orders in view (a shop has
// hundreds open): orders() holds them all, the list its model.
//
// Object names: "ordersList", "ordersLoading", "ordersError", "ordersEmpty",
// "ordersSummary", "paidInAdvance", "orderCards" (the list), cards "orderCard" (with "orderTitle",
// "orderValue", "orderAge", "orderReference", "orderDeliveries",
// "orderPaid", "orderLine", "editOrder", "cancelOrder", "trackOrder", "payOrder",
// "receiveOrder").

#include "data/models/business_records.h"
#include "services/catalog/product_list.h"
#include "services/sync/action_key.h"
#include "services/purchasing/purchase_order.h"
#include "shared/ui/load_sequence.h"
#include "shared/ui/record_model.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QWidget>

#include <map>


class QLabel;

namespace tandivo {
class AppScope;
class EmptyState;
} // namespace tandivo
namespace tandivo::ui {
class LoadStack;
} // namespace tandivo::ui

namespace tandivo::purchasing {

class CardListView;

// "5 Mar · today", "5 Mar · 1 day ago", "5 Mar · 3 days ago"; "Ordered today" without a date.
QString orderAgeText(const PurchaseOrder &order, const QDateTime &now);

class PurchaseOrdersList : public QWidget
{
    Q_OBJECT
public:
    explicit PurchaseOrdersList(AppScope &scope, QWidget *parent = nullptr);

    void setLists(catalog::ProductList products, QList<Supplier> suppliers);
    const QList<PurchaseOrder> &orders() const { return m_model->records(); }
    CardListView *cards() const { return m_cards; }
    bool loading() const { return m_loading; }

    QCoro::Task<> load();
    QCoro::Task<> pay(PurchaseOrder order);
    QCoro::Task<> edit(PurchaseOrder order);
    QCoro::Task<> cancel(PurchaseOrder order);
    // Into a shipment (only offered when the business uses shipments); then the shipment.
    QCoro::Task<> track(PurchaseOrder order);

Q_SIGNALS:
    // The screen's other lists should load again.
    void changed();
    void receiveRequested(const PurchaseOrder &order);

private:
    void show();
    QWidget *card(const PurchaseOrder &order);

    AppScope &m_scope;
    catalog::ProductList m_products;
    QList<Supplier> m_suppliers;
    bool m_loading = false;
    ui::LoadSequence m_loads;
    // By order id: a retry on one order never takes another order's key.
    // A map, so the reference a dialog holds stays valid.
    std::map<QString, ActionKey> m_depositKeys;
    std::map<QString, ActionKey> m_trackKeys;

    ui::LoadStack *m_stack;
    EmptyState *m_empty;
    QWidget *m_content;
    QLabel *m_summary;
    QLabel *m_advance;
    ui::RecordModel<PurchaseOrder> *m_model;
    CardListView *m_cards;
};

} // namespace tandivo::purchasing
