#pragma once

// The sales document editor: a new quotation, invoice or lay-by, the edit of
// a recorded quotation, or the correction of a recorded invoice or lay-by.
// The customer (a picker, or a new customer through the customer form), the
// lines with product, quantity, price, discount and tax, the totals, and for
// invoices and lay-bys what is paid now. Products and customers come from
// the service, else from the till's catalogue. Save checks the document,
// asks a correction's reason, then sends it; a new document is queued on
// this device when the line is down. Save is disabled while saving; a
// failed save keeps everything entered. After a save the page closes and
// calls the opener's `onSaved`.
//
// Ctrl+S and Enter save; Escape leaves, asking first when something changed.
//
// Object names: "salesEditor", the app bar's "save", "lineTable", "addLine",
// "saveDocument", "noProducts", and those of the customer choice, the
// heading, the totals and the payment blocks.

#include "data/models/customer.h"
#include "data/models/product.h"
#include "data/models/sales_order.h"
#include "services/catalog/product_list.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;
class QToolButton;

namespace tandivo {
class AppScope;
struct SalesEditorRoute;
} // namespace tandivo
namespace tandivo::ui {
class BusyButton;
}

namespace tandivo::sales {

class CustomerChoice;
class DocumentFacts;
class DocumentTitle;
class EditorSave;
class PaymentBlock;
class SalesLineModel;
class SalesLineTable;
class SalesTotalsBlock;

class SalesEditorScreen : public QWidget
{
    Q_OBJECT
public:
    SalesEditorScreen(AppScope &scope, const SalesEditorRoute &route, QWidget *parent = nullptr);

    SalesLineModel *lines() const { return m_model; }
    SalesLineTable *lineTable() const { return m_table; }
    const std::optional<Customer> &customer() const;
    const QList<Customer> &customers() const;
    double amountPaid() const { return m_amountPaid; }
    bool prefilled() const { return m_prefilled; }

    // Chooses the customer (none: a walk-in) and prices the untyped lines for its tier.
    void setCustomer(std::optional<Customer> customer);
    // Runs the checks, asks a correction's reason, sends; what Save runs.
    QCoro::Task<> save();

private:
    QWidget *buildCard();
    void refresh();
    // The form holds the lines, the customer and the payment: a change asks before leaving.
    void trackChanges();
    catalog::ProductList productList() const;
    QCoro::Task<> loadProducts();
    void prefill();
    void saved(bool queued);
    QCoro::Task<std::optional<Product>> quickAdd(QString name);

    AppScope &m_scope;
    QString m_type;
    std::optional<SalesOrder> m_source;
    std::function<void()> m_onSaved;

    double m_amountPaid = 0;
    QString m_method = QStringLiteral("cash");
    bool m_prefilled = false;

    SalesLineModel *m_model;
    EditorSave *m_save;
    QToolButton *m_barSave = nullptr;
    QStackedWidget *m_body = nullptr;
    DocumentTitle *m_title = nullptr;
    DocumentFacts *m_facts = nullptr;
    CustomerChoice *m_customer = nullptr;
    SalesLineTable *m_table = nullptr;
    SalesTotalsBlock *m_totals = nullptr;
    PaymentBlock *m_payment = nullptr;
    ui::BusyButton *m_saveButton = nullptr;
};

} // namespace tandivo::sales
