#pragma once

// The Shipments section of the purchasing screen: a hint with "New
// Shipment", then one row per shipment in the order the service gave them
// (title, status label, orders, destination, ETA and extra costs; the goods'
// value and what is owed), or the empty panel. A row opens its shipment.
//
// The rows are a model and its painted rows, never a widget per shipment.
//
// Object names: "shipmentsPage", "newShipmentButton", "refreshShipments", "noShipments",
// "shipmentList" (the list; its model holds a row a shipment, the status as the row's chip).

#include "data/models/business_records.h"
#include "services/purchasing/shipment_record.h"

#include <QWidget>

namespace tandivo {
class EmptyState;
}
namespace tandivo::ui {
class RecordListView;
class RowTextsModel;
}

namespace tandivo::purchasing {

class ShipmentsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ShipmentsPage(QWidget *parent = nullptr);

    void setShipments(const QList<Shipment> &shipments, const QList<Branch> &branches,
                      const QString &currency);
    ui::RecordListView *list() const { return m_list; }
    const ui::RowTextsModel *model() const { return m_model; }

Q_SIGNALS:
    void openRequested(const QString &shipmentId);
    void createRequested();
    void reloadRequested();

private:
    EmptyState *m_empty;
    ui::RecordListView *m_list;
    ui::RowTextsModel *m_model;
    QStringList m_ids;
};

// The name of the first branch with that id; empty when none has it.
QString destinationName(const QList<Branch> &branches, const QString &branchId);

} // namespace tandivo::purchasing
