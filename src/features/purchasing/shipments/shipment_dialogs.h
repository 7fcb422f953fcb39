#pragma once

// The dialogs of shipments that send what was typed: a new shipment, the
// shipment's costs, and a payment on one of its orders. Each sends from the
// open dialog: busy meanwhile, a failure in the red snack bar with
// everything typed kept, accepted once the service took it. A cost field
// left blank counts 0; one holding text that is not a number stops the send
// with a message on the field. The payment's client UUID lives with the
// caller, so the same payment confirmed again after a lost answer, also
// from a new dialog, is the same action.
//
// Object names: "newShipmentDialog" ("shipmentReference", "shipmentDestination",
// "shipmentFreight", "shipmentClearing", "shipmentOther", "cancelShipment",
// "createShipment"); "shipmentCostsDialog" ("costsReference", "costsFreight",
// "costsClearing", "costsOther", "cancelCosts", "saveCosts");
// "shipmentPayDialog" ("shipmentPayBalance", "shipmentPayAmount",
// "shipmentPayMethod", "cancelShipmentPay", "recordShipmentPay").

#include "data/models/business_records.h"
#include "services/sync/action_key.h"
#include "services/purchasing/shipment_record.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

class QComboBox;

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class FormField;
}

namespace tandivo::purchasing {

class NewShipmentDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    NewShipmentDialog(QWidget *parent, AppScope &scope, const QList<Branch> &branches,
                      const std::optional<QString> &branchId);

    // The new shipment's id once created.
    const QString &createdId() const { return m_createdId; }

private:
    QCoro::Task<> create();

    AppScope &m_scope;
    ui::FormField *m_reference;
    QComboBox *m_destination;
    ui::FormField *m_freight;
    ui::FormField *m_clearing;
    ui::FormField *m_other;
    ActionKey m_key;
    QString m_createdId;
};

class ShipmentCostsDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    ShipmentCostsDialog(QWidget *parent, AppScope &scope, const Shipment &shipment);

private:
    QCoro::Task<> save();

    AppScope &m_scope;
    QString m_shipmentId;
    ui::FormField *m_reference;
    ui::FormField *m_freight;
    ui::FormField *m_clearing;
    ui::FormField *m_other;
};

class ShipmentPayDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    ShipmentPayDialog(QWidget *parent, AppScope &scope, ActionKey key, ShipmentOrder order);

private:
    QCoro::Task<> pay();

    AppScope &m_scope;
    ActionKey m_key;
    ShipmentOrder m_order;
    ui::FormField *m_amount;
    QComboBox *m_method;
};

// Why the typed cost cannot be read; none when it is blank or a number of 0 or more.
std::optional<QString> costProblem(const QString &typed);

} // namespace tandivo::purchasing
