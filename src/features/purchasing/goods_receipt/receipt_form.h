#pragma once

// The goods receipt: who delivered (a picker of the suppliers, with a create
// row), where it goes, the supplier's reference, the currency the supplier
// bills in with its rate, the lines, whether selling prices are updated,
// what was paid now, the carriage (spread into landed costs), the totals,
// and "Receive into Stock". The post checks the form, then sends it through
// the posting of its mode (receipt_postings.h), which keeps that action's
// key: a retry of the same receipt after a failure carries the same UUID.
// No answer leaves a plain receipt in the outbox; a refusal keeps the form
// as it was.
//
// Object names: "receiptForm", "supplierPicker", "newSupplier", "branch",
// "reference", "currency", "receiptLines", "addLine", "updatePrices",
// "cashRow", "paidInFull", "amountPaid", "carriage", "carriageNote",
// "totalUnits", "total", "totalInBase", "depositApplied", "owing", "receive", "receiptTitle",
// "receiptHelp", "cancelCorrection", "fromOrder", "notThisOrder".
//
// Order mode holds an open purchase order taken into the form: its supplier,
// reference, carriage and, for every line, what is still due at the ordered
// cost; posting sends the lines alone against the order (straight, under one
// client UUID per confirmed delivery), and anything short stays on order.
//
// Correction mode holds a recorded receipt loaded into the form: posting it
// asks why, then sends the form as that receipt's correction (straight,
// never queued, under one client UUID per confirmed correction).
//
// One class over several files: its widgets (receipt_form_build.cpp), the
// line pickers' rows (receipt_form_pickers.cpp), order mode
// (receipt_order_mode.cpp) and correction mode (receipt_correction_mode.cpp).

#include "features/purchasing/goods_receipt/receipt_line_model.h"
#include "features/purchasing/goods_receipt/receipt_postings.h"

#include "data/models/business_records.h"
#include "services/catalog/product_list.h"
#include "services/purchasing/goods_receipt.h"
#include "services/purchasing/purchase_order.h"
#include "services/purchasing/purchase_record.h"
#include "shared/pickers/pick_rows.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace tandivo {
class AppScope;
class CurrencyRateField;
class SearchPickerField;
} // namespace tandivo
namespace tandivo::ui {
class BusyButton;
class Card;
class FormField;
class LineTable;
class MoneyField;
} // namespace tandivo::ui

namespace tandivo::purchasing {

class ReceiptForm : public QWidget
{
    Q_OBJECT
public:
    explicit ReceiptForm(AppScope &scope, QWidget *parent = nullptr);
    ~ReceiptForm() override;

    // The lists of the screen's last load; a branch chosen earlier stays.
    void setLists(QList<Supplier> suppliers, QList<Branch> branches, std::optional<QString> firstBranch);
    void setProducts(catalog::ProductList products);

    ReceiptLineModel *lines() const { return m_model; }
    ui::LineTable *lineTable() const { return m_table; }
    // The receipt as the form holds it now.
    GoodsReceipt receipt() const;
    const QList<Supplier> &suppliers() const { return m_suppliers; }
    bool isBusy() const { return m_busy; }
    bool preparing() const { return m_preparing; }

    void chooseSupplier(std::optional<Supplier> supplier);
    void chooseBranch(const QString &branchId);
    // The currency the supplier bills in and its rate, as the currency field hands them over.
    void setCurrency(QString code, double rate);
    // Leaves order mode: with shipments on the carriage field is hidden, so
    // a carriage total the order brought goes with it.
    void leaveOrderMode();
    // Takes an open order into the form (order mode, a correction dropped);
    // false, with the reason shown, when none of its products is in the catalogue.
    bool fillFromOrder(const PurchaseOrder &order);
    // "From an order": the open orders, "Which order arrived?", then fillFromOrder.
    QCoro::Task<> loadFromOrder();
    const std::optional<PurchaseOrder> &receivingOrder() const { return m_receivingOrder; }

    // The price tiers the re-pricing of a line offers.
    void setPricingCategories(QList<PricingCategory> categories) { m_tiers = std::move(categories); }

    // Loads a recorded receipt for correction: its supplier, branch,
    // reference, amount paid, currency and rate, and one line a movement
    // whose product is in the catalogue.
    // A foreign receipt without a readable rate is not taken: false, with a message.
    bool startCorrection(const PurchaseRecord &record);
    // Leaves correction mode without sending; supplier, branch and carriage stay.
    void cancelCorrection();
    const std::optional<PurchaseRecord> &correcting() const { return m_correcting; }

    // The re-pricing dialog of one line.
    QCoro::Task<> repriceLine(int row);

    // True once something of a delivery was entered (a line, a reference, carriage, a payment).
    bool holdsEntries() const;

    // What "Receive into Stock" runs.
    QCoro::Task<> post();

Q_SIGNALS:
    // Taken into order mode: the screen shows the receipt.
    void orderTaken();
    // Sent or queued: the form is reset; the screen shows the Received stage and reloads.
    void posted();
    // Correction mode left without posting: the screen shows the Received stage.
    void correctionCancelled();
    // A supplier added on the spot: the screen's other sections list it too.
    void supplierAdded(const Supplier &supplier);

private:
    // The scrolling card above the foot that stays in view.
    std::pair<ui::Card *, ui::Card *> buildFrame();
    // The widgets of the card, part by part (layOut places them):
    // title, mode buttons, supplier, branch, reference and currency;
    void buildHeader(QWidget *card);
    // the lines and "Add a line", whether prices are updated;
    void buildLines(QWidget *card);
    // the cash row, "Paid in full now", the amount paid and the carriage;
    void buildPayment(QWidget *card);
    // the totals and "Receive into Stock".
    void buildTotals(QWidget *card);
    void layOut(ui::Card *card, ui::Card *foot);
    void refresh();
    void refreshPickerItems();
    // The catalogue changed: its products and stock figures, once the screen handed the first ones over.
    void takeCatalogue();
    QCoro::Task<> preparePickerItems(catalog::ProductList products, QString branchId, quint64 number);
    // The lines' pickers offer these rows from now on.
    void takePickerItems(QList<PickItem> items);
    void bindPicker(SearchPickerField &picker, int row);
    QCoro::Task<std::optional<Supplier>> quickAdd(QString typed);
    // The person-add button: the full supplier dialog; a new supplier becomes the receipt's.
    QCoro::Task<> addFullSupplier();
    QCoro::Task<> editTransport(int row);
    void bindSupplierPicker();
    double onHand(const QString &productId) const;
    std::optional<QString> fieldProblem();
    void resetAfterPost();
    // The currency and rate of a plain receipt, kept while an order or a
    // correction puts its own on the form and given back when it ends.
    void keepPlainTerms();
    void restorePlainTerms();
    void showMode();
    QCoro::Task<std::optional<QString>> askCorrectionReason();
    // A post under way: the button shows it, and the form's mode stays as it is.
    void setBusy(bool busy);

    AppScope &m_scope;
    GoodsReceipt m_head; // everything but the lines
    QList<Supplier> m_suppliers;
    QList<Branch> m_branches;
    catalog::ProductList m_products;
    QList<PickItem> m_items;
    catalog::ProductList m_itemsOf;
    quint64 m_prepareNumber = 0;
    bool m_preparing = false;
    bool m_productsGiven = false;
    bool m_busy = false;
    PlainReceiptPosting m_plain;
    OrderDeliveryPosting m_delivery;
    CorrectionPosting m_correction;
    std::optional<PurchaseRecord> m_correcting;
    std::optional<PurchaseOrder> m_receivingOrder;
    std::optional<std::pair<QString, double>> m_plainTerms;
    QPushButton *m_fromOrder = nullptr;
    QPushButton *m_notThisOrder = nullptr;
    QList<PricingCategory> m_tiers;
    QLabel *m_title = nullptr;
    QLabel *m_help = nullptr;
    QPushButton *m_cancelCorrection = nullptr;

    ReceiptLineModel *m_model;
    SearchPickerField *m_supplierPicker = nullptr;
    QToolButton *m_newSupplier = nullptr;
    QPushButton *m_addLine = nullptr;
    QComboBox *m_branch = nullptr;
    ui::FormField *m_reference = nullptr;
    CurrencyRateField *m_currency = nullptr;
    ui::LineTable *m_table = nullptr;
    QCheckBox *m_updatePrices = nullptr;
    QWidget *m_cashRow = nullptr;
    QCheckBox *m_paidInFull = nullptr;
    QWidget *m_paidInFullRow = nullptr;
    ui::FormField *m_amountField = nullptr;
    ui::MoneyField *m_amount = nullptr;
    ui::FormField *m_carriageField = nullptr;
    ui::MoneyField *m_carriage = nullptr;
    QLabel *m_carriageNote = nullptr;
    QLabel *m_units = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_inBase = nullptr;
    QLabel *m_deposit = nullptr;
    QLabel *m_owing = nullptr;
    ui::BusyButton *m_receive = nullptr;
};

} // namespace tandivo::purchasing
