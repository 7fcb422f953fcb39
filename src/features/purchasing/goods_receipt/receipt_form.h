#pragma once

// The goods receipt: who delivered (a picker of the suppliers, with a create
// row), where it goes, the supplier's reference, the currency the supplier
// bills in with its rate, the lines, whether selling prices are updated,
// what was paid now, the carriage (spread into landed costs), the totals,
// and "Receive into Stock". The post checks the form, then sends it through
// the panel of its mode, whose posting keeps that action's key: a retry of
// the same receipt after a failure carries the same UUID. No answer leaves a
// plain receipt in the outbox; a refusal keeps the form as it was.
//
// Object names: "receiptForm", "supplierPicker", "newSupplier", "branch",
// "reference", "currency", "receiptLines", "addLine", "updatePrices",
// "cashRow", "paidInFull", "amountPaid", "carriage", "carriageNote",
// "totalUnits", "total", "totalInBase", "depositApplied", "owing", "receive", "receiptTitle",
// "receiptHelp"; the mode panels' "fromOrder", "notThisOrder", "cancelCorrection".
//
// Three modes, one panel each under the heading, the form showing the one
// of its mode: a plain receipt (plain_receipt_panel.h); order mode, an open
// purchase order taken into the form, its lines alone sent against the order
// (order_delivery_panel.h); correction mode, a recorded receipt loaded into
// the form and sent as its correction once the user says why
// (receipt_correction_panel.h). A mode taken in puts its own on the form;
// left, it gives the plain receipt back its currency and rate.
//
// One class over several files: its widgets (receipt_form_build.cpp), the
// line pickers' rows (receipt_form_pickers.cpp), the switching of its modes
// (receipt_form_modes.cpp) and its post (receipt_form_post.cpp).

#include "features/purchasing/goods_receipt/order_delivery_panel.h"
#include "features/purchasing/goods_receipt/plain_receipt_panel.h"
#include "features/purchasing/goods_receipt/receipt_correction_panel.h"
#include "features/purchasing/goods_receipt/receipt_line_model.h"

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
    const std::optional<PurchaseOrder> &receivingOrder() const { return m_orderPanel->order(); }

    // The price tiers the re-pricing of a line offers.
    void setPricingCategories(QList<PricingCategory> categories) { m_tiers = std::move(categories); }

    // Loads a recorded receipt for correction: its supplier, branch,
    // reference, amount paid, currency and rate, and one line a movement
    // whose product is in the catalogue.
    // A foreign receipt without a readable rate is not taken: false, with a message.
    bool startCorrection(const PurchaseRecord &record);
    // Leaves correction mode without sending; supplier, branch and carriage stay.
    void cancelCorrection();
    const std::optional<PurchaseRecord> &correcting() const { return m_correctionPanel->record(); }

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
    // the panel of each mode and the title and help they give;
    void buildModes(QWidget *card);
    // supplier, branch, reference and currency;
    void buildHeader(QWidget *card);
    // the lines and "Add a line", whether prices are updated;
    void buildLines(QWidget *card);
    // the cash row, "Paid in full now" and the amount paid;
    void buildPayment(QWidget *card);
    // the carriage and the note on how it is spread;
    void buildCarriage(QWidget *card);
    // the totals and "Receive into Stock".
    void buildTotals(QWidget *card);
    void layOut(ui::Card *card, ui::Card *foot);
    void refresh();
    // What refresh shows of the receipt `r`: the payment and carriage fields that apply, with its currency;
    void showMoneyFields(const GoodsReceipt &r);
    // the units, the total (and in the business currency), the deposit applied and what is owing.
    void showTotals(const GoodsReceipt &r);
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
    // Why the form cannot go as it stands; none when it can.
    std::optional<QString> postProblem(const GoodsReceipt &receipt);
    // Through the panel of the mode (a correction asks why first): what the
    // user is told, none when nothing went (a failure is shown).
    QCoro::Task<std::optional<QString>> send(GoodsReceipt receipt);
    // Sent: told, the posted products read again, the form reset.
    void finishPost(const GoodsReceipt &receipt, const QString &told);
    void resetAfterPost();
    // The panel of the form's mode: a correction, else an order, else a plain receipt.
    ReceiptModePanel *mode() const;
    // A mode taken in: what it brings goes on the form.
    void takeOver(ReceiptFill fill);
    void takeMoney(const ReceiptFill &fill);
    // The currency and rate of a plain receipt, kept while an order or a
    // correction puts its own on the form and given back when it ends.
    void keepPlainTerms();
    void restorePlainTerms();
    void showMode();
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
    QList<PricingCategory> m_tiers;
    QLabel *m_title = nullptr;
    QLabel *m_help = nullptr;
    ReceiptCorrectionPanel *m_correctionPanel = nullptr;
    PlainReceiptPanel *m_plainPanel = nullptr;
    OrderDeliveryPanel *m_orderPanel = nullptr;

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
