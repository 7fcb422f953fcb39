#pragma once

// The "New order" stage: one list of lines whoever sells them, each with its
// product, quantity, unit cost and supplier (filled in from the product's
// last purchase), placed as one order per supplier, one after another. The
// transport typed is shared over the orders by their value and charged once:
// after a failure part-way, a retry shares only what the orders already
// placed did not take. Each order carries the client UUID made at the press
// that first sent it, reused while its lines are unchanged, so a lost answer
// then a retry makes one order. While a run or a suggestion is under way the
// lines, transport, reference, currency and Place are locked, so what is sent
// is what is shown. "Suggest what is low" fills the lines from
// the service's low-stock suggestions for the delivery branch, asking first
// when lines were typed. Leaving the screen with lines on the sheet asks.
//
// Object names: "orderSheet", "noProducts", "deliverTo", "orderReference",
// "transport", "pricedIn", "placeTop", "placeBottom", "orderLines" (rows
// "orderLine", with "lineProduct", "lineQty", "lineCost", "lineSupplier",
// "removeLine"), "addOrderLine", "suggestLow", "groupSummary" (rows "groupRow"), "sheetNotice",
// "sheetTotal", "supplierCountText".

#include "data/models/business_records.h"
#include "services/catalog/product_list.h"
#include "services/sync/action_key.h"
#include "services/purchasing/order_sheet.h"
#include "shared/pickers/pick_rows.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
class CurrencyRateField;
class SearchPickerField;
} // namespace tandivo
namespace tandivo::ui {
class BusyButton;
class FormField;
class Notice;
} // namespace tandivo::ui

namespace tandivo::purchasing {

class PurchaseOrderSheet : public QWidget
{
    Q_OBJECT
public:
    PurchaseOrderSheet(AppScope &scope, catalog::ProductList products, QList<Supplier> suppliers,
                       QList<Branch> branches, bool suggestOnOpen, QWidget *parent = nullptr);
    ~PurchaseOrderSheet() override;

    // The lines as the rules see them, in sheet order.
    QList<SheetLine> lines() const;
    int lineCount() const { return int(m_rows.size()); }
    void pickProduct(int row, std::optional<Product> product);
    void pickSupplier(int row, std::optional<Supplier> supplier);
    void setQuantity(int row, const QString &text);
    void setCost(int row, const QString &text);
    void addLine();
    void removeLine(int row);
    void setTransport(const QString &text);
    void setReference(const QString &text);
    void setCurrency(QString code, double rate);
    const std::optional<QString> &deliveryBranch() const { return m_branchId; }
    QString notice() const;
    bool isBusy() const { return m_busy; }
    // Transport already taken by orders placed from this sheet.
    double transportCharged() const { return m_charged; }
    const QHash<QString, QString> &lastSuppliers() const { return m_last; }
    // Lines with a product, a run under way, or orders placed or tried from
    // it: a sheet that holds work is kept, not made anew.
    bool holdsWork() const;
    // The last-supplier read and, when asked, the first suggestion have ended.
    bool opened() const { return m_opened; }

    QCoro::Task<> place();
    QCoro::Task<> suggest();

Q_SIGNALS:
    void placed();

private:
    struct Row
    {
        int key = 0;
        QWidget *widget = nullptr;
        SearchPickerField *product = nullptr;
        QLineEdit *qty = nullptr;
        QLineEdit *cost = nullptr;
        SearchPickerField *supplier = nullptr;
        QToolButton *remove = nullptr;
        std::optional<Product> productValue;
        std::optional<Supplier> supplierValue;
    };

    QCoro::Task<> open(bool suggestOnOpen);
    QCoro::Task<> prepareItems();
    QWidget *buildHeader();
    Row &appendRow();
    void bindProduct(Row &row);
    void bindSupplier(Row &row);
    int rowOf(int key) const;
    void refresh();
    void setBusy(bool busy);
    void setNotice(const QString &text);
    QString money(double amount) const;
    QString businessCurrency() const;
    OrderTerms terms() const;
    std::optional<QString> unreadableField() const;
    void replaceLines(const QList<SuggestedLine> &lines);
    QCoro::Task<std::optional<Product>> quickProduct(QString typed);
    QCoro::Task<std::optional<Supplier>> quickSupplier(QString typed);

    AppScope &m_scope;
    catalog::ProductList m_products;
    QList<Supplier> m_suppliers;
    QList<Branch> m_branches;
    QList<PickItem> m_productItems;
    QList<Product> m_added; // made from the sheet, after the catalogue's
    std::optional<QString> m_branchId;
    QString m_currency;
    double m_rate = 1;
    QHash<QString, QString> m_last;
    QString m_transportText;
    double m_charged = 0;
    QHash<QString, ActionKey> m_keys; // by supplier id
    bool m_busy = false;
    bool m_opened = false;
    int m_nextKey = 0;
    QList<Row> m_rows;

    QComboBox *m_deliverTo = nullptr;
    ui::FormField *m_reference = nullptr;
    ui::FormField *m_transport = nullptr;
    CurrencyRateField *m_pricedIn = nullptr;
    ui::BusyButton *m_placeTop = nullptr;
    ui::BusyButton *m_placeBottom = nullptr;
    QWidget *m_lineBox = nullptr;
    QVBoxLayout *m_lineColumn = nullptr;
    QPushButton *m_addLine = nullptr;
    QPushButton *m_suggest = nullptr;
    QLabel *m_summaryHeading = nullptr;
    QWidget *m_summary = nullptr;
    ui::Notice *m_notice = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_countText = nullptr;
};

} // namespace tandivo::purchasing
