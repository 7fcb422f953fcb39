#pragma once

// One supplier order of a shipment, folded at first: the supplier, the
// order number with its items and whether it is paid or owing, and its
// value; unfolded, its lines, then what is paid on it, "Pay" while it owes
// and the bin while it may be taken out (ordered, nothing paid). Neither
// button shows on a locked shipment.
//
// Object names: "shipmentOrderCard" (property "orderId"), "orderCardHeader",
// "orderCardTitle", "orderCardLine", "orderCardTotal", "orderCardBody",
// "orderLineRow", "orderPaid", "payOrder", "removeOrder".

#include "services/purchasing/shipment_record.h"

#include <QFrame>

class QPushButton;
class QToolButton;

namespace tandivo::purchasing {

class ShipmentOrderCard : public QFrame
{
    Q_OBJECT
public:
    ShipmentOrderCard(const ShipmentOrder &order, const QString &currency, bool locked,
                      QWidget *parent = nullptr);

    bool unfolded() const;
    void setUnfolded(bool unfolded);
    QPushButton *payButton() const { return m_pay; }
    QToolButton *removeButton() const { return m_remove; }

Q_SIGNALS:
    void payRequested();
    void removeRequested();
    void foldChanged(bool unfolded);

private:
    QWidget *m_body;
    QPushButton *m_pay = nullptr;
    QToolButton *m_remove = nullptr;
};

} // namespace tandivo::purchasing
