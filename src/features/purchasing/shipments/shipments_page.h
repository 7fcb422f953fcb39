#pragma once

// The Shipments section of the purchasing screen: a hint with "New
// Shipment", then one row per shipment in the order the service gave them
// (title, status label, orders, destination, ETA and extra costs; the goods'
// value and what is owed), or the empty panel. A row opens its shipment.
//
// Object names: "shipmentsPage", "newShipmentButton", "refreshShipments", "noShipments",
// "shipmentRow" (each row), "shipmentChip" (its status label).

#include "data/models/business_records.h"
#include "services/purchasing/shipment_record.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace tandivo {
class EmptyState;
}

namespace tandivo::purchasing {

class ShipmentsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ShipmentsPage(QWidget *parent = nullptr);

    void setShipments(const QList<Shipment> &shipments, const QList<Branch> &branches,
                      const QString &currency);

Q_SIGNALS:
    void openRequested(const QString &shipmentId);
    void createRequested();
    void reloadRequested();

private:
    EmptyState *m_empty;
    QScrollArea *m_scroll;
    QWidget *m_rows;
    QVBoxLayout *m_rowColumn;
};

// The name of the first branch with that id; empty when none has it.
QString destinationName(const QList<Branch> &branches, const QString &branchId);

} // namespace tandivo::purchasing
