#pragma once

// "Track <order>": puts an open order into a shipment - one of the open
// shipments, or a new one with the typed reference (filled from the
// order's). Sent from the open dialog under the caller's client UUID; a
// failure shows in the red snack bar and keeps the dialog.
//
// Object names: "trackDialog", "trackNote", "trackShipment" (only with open
// shipments), "trackReference", "cancelTrack", "confirmTrack".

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

// The shipments an order can join: neither received nor cancelled, in the order given.
QList<Shipment> openShipments(const QList<Shipment> &all);

class TrackDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    TrackDialog(QWidget *parent, AppScope &scope, ActionKey key, QString orderId,
                const QString &purchaseNo, const std::optional<QString> &reference,
                const QList<Shipment> &open);

    // The shipment the order went into, once it did.
    const QString &shipmentId() const { return m_shipmentId; }

private:
    QCoro::Task<> track();

    AppScope &m_scope;
    ActionKey m_key;
    QString m_orderId;
    QComboBox *m_shipment = nullptr;
    ui::FormField *m_reference;
    QString m_shipmentId;
};

} // namespace tandivo::purchasing
