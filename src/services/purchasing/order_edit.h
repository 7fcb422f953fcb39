#pragma once

// Putting an open order right: its items as the edit starts, the body of
// PUT "/purchases/<id>/order", and the total shown while editing.
//
//     QList<EditItem> items = editItemsOf(order);
//     const OrderEdit edit{supplierId, reference, transportText, items};
//     if (!sendsLines(edit)) refuse();

#include "data/models/product.h"
#include "services/purchasing/purchase_order.h"

#include <boost/json/object.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::purchasing {

struct EditItem
{
    QString productId;
    QString name;
    QString quantityText;
    QString costText;
};

// One item a line: what is still due, the ordered cost with two decimals (empty without one).
QList<EditItem> editItemsOf(const PurchaseOrder &order);
// An item added for a product: quantity 1, its cost price when it has one.
EditItem editItemFor(const Product &product);
double editTotal(const QList<EditItem> &items);
// An open order as the edit leaves it.
struct OrderEdit
{
    QString supplierId;
    QString reference;
    QString transportText;
    QList<EditItem> items;
};

// Items whose quantity is not above 0 are left out; an emptied reference or
// transport sends no key.
boost::json::object orderEditBody(const QString &supplierId, const QString &reference, const QString &transportText,
                                  const QList<EditItem> &items);
inline boost::json::object orderEditBody(const OrderEdit &edit)
{
    return orderEditBody(edit.supplierId, edit.reference, edit.transportText, edit.items);
}
// Whether any item goes (a quantity above 0).
bool sendsLines(const OrderEdit &edit);
// The first figure typed that is not a number (never taken as 0); none when all read.
std::optional<QString> unreadableEditField(const QString &transportText, const QList<EditItem> &items);

} // namespace tandivo::purchasing
