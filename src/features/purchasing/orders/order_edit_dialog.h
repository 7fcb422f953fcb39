#pragma once

// "Edit PO-0001": the supplier, reference, transport and the items of an
// open order with their quantities and unit costs; saving sends the order's
// new contents and it keeps its number. A refused save shows in the red
// snack bar and the dialog keeps what was typed.
//
// Object names: "orderEditDialog", "editSupplier", "editReference",
// "editTransport", "editItem" rows (with "editQty", "editCost",
// "removeItem"), "addItem", "editTotal", "leaveIt", "saveOrder".

#include "data/models/business_records.h"
#include "services/catalog/product_list.h"
#include "services/purchasing/order_edit.h"
#include "services/purchasing/purchase_order.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace tandivo {
class AppScope;
class SearchPickerField;
} // namespace tandivo
namespace tandivo::ui {
class BusyButton;
class FormField;
} // namespace tandivo::ui

namespace tandivo::purchasing {

class OrderEditDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    OrderEditDialog(QWidget *parent, AppScope &scope, PurchaseOrder order, catalog::ProductList products,
                    QList<Supplier> suppliers);

    bool saved() const { return m_saved; }
    const QList<EditItem> &items() const { return m_items; }
    void chooseSupplier(std::optional<Supplier> supplier);
    void addItem(const Product &product);
    void removeItem(int index);
    void setQuantity(int index, const QString &text);
    void setCost(int index, const QString &text);

private:
    QCoro::Task<> save();
    // The order as the dialog holds it now.
    OrderEdit edited() const;
    void bindSupplier();
    void rebuildItems();
    void refresh();

    AppScope &m_scope;
    PurchaseOrder m_order;
    catalog::ProductList m_products;
    QList<Supplier> m_suppliers;
    std::optional<Supplier> m_supplier;
    QList<EditItem> m_items;
    bool m_saved = false;

    SearchPickerField *m_supplierPicker;
    ui::FormField *m_reference;
    ui::FormField *m_transport;
    QVBoxLayout *m_itemColumn;
    SearchPickerField *m_addItem;
    QLabel *m_total;
    ui::BusyButton *m_save;
};

} // namespace tandivo::purchasing
