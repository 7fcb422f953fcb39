#pragma once

// One shipment: where it goes and when, the journey's costs, the service's
// totals, its status with the steps the status allows, and its supplier
// orders. Every change goes to the service and the whole shipment is read
// again after it; one action at a time (every action button is disabled
// while one runs). A received or cancelled shipment is locked: summary and
// orders only. Creating orders, paying and receiving carry a client UUID
// kept here, so the same action confirmed again after a lost answer is
// applied once.
//
//     navigator->push(new ShipmentDetailScreen(scope, id, products, suppliers));
//
// Object names: "shipmentDetailScreen", "shipmentChip", "refreshShipment", "loading",
// "loadError", "shipmentContent", "summaryCard", "destination",
// "editCosts", "eta", "orderedTotal", "extraCost", "landedTotal",
// "paidTotal", "balanceTotal", "actionsBar", "markInTransit",
// "markArrived", "receiveShipment", "cancelShipment", "addOrder",
// "noOrders", and the order cards' (shipment_order_card.h).

#include "data/models/business_records.h"
#include "data/models/product.h"
#include "services/catalog/product_list.h"
#include "services/sync/action_key.h"
#include "services/purchasing/shipment_record.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace tandivo {
class AppBar;
class AppScope;
} // namespace tandivo
namespace tandivo::ui {
class LoadStack;
}

namespace tandivo::purchasing {

class ShipmentDetailScreen : public QWidget
{
    Q_OBJECT
public:
    ShipmentDetailScreen(AppScope &scope, QString shipmentId, catalog::ProductList products,
                         QList<Supplier> suppliers, QWidget *parent = nullptr);

    const std::optional<Shipment> &record() const { return m_record; }
    bool loading() const { return m_loading; }
    bool busy() const { return m_busy; }
    const std::optional<QString> &error() const { return m_error; }
    QString title() const;

    QCoro::Task<> load();
    // One change: busy meanwhile; reloads and shows `ok` after success, the
    // red snack bar after a failure.
    QCoro::Task<> runAction(std::function<QCoro::Task<>()> call, std::optional<QString> ok);
    QCoro::Task<> setStatus(QString status);
    QCoro::Task<> editCosts();
    QCoro::Task<> pay(ShipmentOrder order);
    QCoro::Task<> removeOrder(ShipmentOrder order);
    QCoro::Task<> addOrder();
    QCoro::Task<> receive();

private:
    void showRecord();
    QWidget *summaryCard(const Shipment &s, QWidget *parent);
    QWidget *actionsBar(const Shipment &s, QWidget *parent);
    void setBusy(bool busy);
    // Runs a dialog that sends by itself; when it was accepted, reloads and says `ok`.
    QCoro::Task<> afterDialog(bool accepted, QString ok);

    AppScope &m_scope;
    QString m_shipmentId;
    catalog::ProductList m_products;
    QList<Supplier> m_suppliers;
    std::optional<Shipment> m_record;
    bool m_loading = true;
    bool m_busy = false;
    std::optional<QString> m_error;
    ui::LoadSequence m_loads;
    QSet<QString> m_unfolded;
    ActionKey m_payKey;
    ActionKey m_orderKey;
    ActionKey m_receiveKey;

    AppBar *m_bar;
    QLabel *m_chip;
    ui::LoadStack *m_body;
    QWidget *m_content = nullptr;
};

} // namespace tandivo::purchasing
