#pragma once

// "Add supplier order": a new supplier order straight into a shipment. A
// supplier, an optional reference, and lines of product, quantity and unit
// cost; picking a product for a line without a cost takes the product's
// cost price. The order total counts every line; what is sent are the lines
// with a product and a quantity above 0, a line without a cost sent without
// one (a 0 would become the product's cost price on receipt). Sent from the
// open dialog under the caller's client UUID; no supplier or no line to
// send, or a number that cannot be read, keeps the dialog with a message.
//
// Object names: "shipmentOrderDialog", "orderSupplier", "orderReference",
// "orderLine" (each row: "lineProduct", "lineQty", "lineCost", "removeLine"),
// "addLine", "orderTotal", "cancelOrder", "confirmOrder".

#include "data/models/business_records.h"
#include "data/models/product.h"
#include "services/catalog/product_list.h"
#include "services/sync/action_key.h"
#include "services/purchasing/shipment_record.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tandivo {
class AppScope;
class SearchPickerField;
} // namespace tandivo
namespace tandivo::ui {
class FormField;
}

namespace tandivo::purchasing {

class ShipmentOrderDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    ShipmentOrderDialog(QWidget *parent, AppScope &scope, ActionKey key, QString shipmentId,
                        catalog::ProductList products, const QList<Supplier> &suppliers);

    struct Line
    {
        std::optional<Product> product;
        double quantity = 1;
        std::optional<double> unitCost;
        bool unreadable = false; // a typed number that does not read
    };
    const QList<Line> &lines() const { return m_lines; }

private:
    void rebuildRows();
    void addRow(int index);
    void offer(SearchPickerField *picker, int index, QLineEdit *cost);
    void choose(SearchPickerField *picker, int index, QLineEdit *cost, std::optional<Product> product);
    void showTotal();
    QList<ShipmentOrderDraftLine> draft() const;
    QCoro::Task<> send();

    AppScope &m_scope;
    ActionKey m_key;
    QString m_shipmentId;
    catalog::ProductList m_products;
    QComboBox *m_supplier;
    ui::FormField *m_reference;
    QWidget *m_rows;
    QLabel *m_total;
    QList<Line> m_lines;
};

} // namespace tandivo::purchasing
