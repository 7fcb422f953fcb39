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
// Object names: "salesEditor", the app bar's "save", "customerPicker",
// "newCustomer", "lineTable", "addLine", "saveDocument", "noProducts", and
// those of the totals and payment blocks.

#include "features/sales/editor_line.h"

#include "data/models/customer.h"
#include "data/models/product.h"
#include "data/models/sales_order.h"
#include "services/sales/sales_document_draft.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace tandivo {
class AppBar;
class AppScope;
class SearchPickerField;
struct SalesEditorRoute;
} // namespace tandivo
namespace tandivo::ui {
class BusyButton;
class Form;
} // namespace tandivo::ui

namespace tandivo::sales {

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
    const std::optional<Customer> &customer() const { return m_customer; }
    const QList<Customer> &customers() const { return m_customers; }
    double amountPaid() const { return m_amountPaid; }
    bool prefilled() const { return m_prefilled; }

    // Chooses the customer (none: a walk-in) and prices the untyped lines for its tier.
    void setCustomer(std::optional<Customer> customer);
    // Runs the checks, asks a correction's reason, sends; what Save runs.
    QCoro::Task<> save();

private:
    QWidget *buildCard();
    QWidget *buildHeader();
    void refresh();
    void refreshCustomers();
    QList<Product> productList() const;
    QCoro::Task<> loadCustomers();
    QCoro::Task<> loadProducts();
    void prefill();
    QCoro::Task<> send();
    void saved();
    void addCustomer();
    QCoro::Task<std::optional<Product>> quickAdd(QString name);

    AppScope &m_scope;
    QString m_type;
    std::optional<SalesOrder> m_source;
    std::function<void()> m_onSaved;

    QList<Customer> m_customers;
    std::optional<Customer> m_customer;
    double m_amountPaid = 0;
    QString m_method = QStringLiteral("cash");
    QList<Product> m_products;
    bool m_prefilled = false;
    // Lines of the source that could not be rebuilt: shown before a correction.
    QList<SalesOrderLine> m_dropped;
    // The source's customer, chosen once the customers have come.
    std::optional<QString> m_sourceCustomerId;
    std::optional<QString> m_reason;
    SalesDocumentDraft m_pending; // what the running save sends
    bool m_queued = false;

    SalesLineModel *m_model;
    ui::Form *m_form;
    AppBar *m_bar = nullptr;
    QToolButton *m_barSave = nullptr;
    QStackedWidget *m_body = nullptr;
    SearchPickerField *m_customerPicker = nullptr;
    qsizetype m_pickerCount = -1;
    SalesLineTable *m_table = nullptr;
    SalesTotalsBlock *m_totals = nullptr;
    PaymentBlock *m_payment = nullptr;
    QLabel *m_shopName = nullptr;
    QLabel *m_currency = nullptr;
    ui::BusyButton *m_saveButton = nullptr;
};

} // namespace tandivo::sales
