#pragma once

// The one screen of purchasing. It loads the lists every section shares
// together (branches, suppliers, purchases, shipments, price tiers from the
// service; products and stock from the local catalogue) and shows one
// section at a time: Orders, Goods In (receive goods / received),
// Shipments (when the business uses them), Suppliers, and Pay Supplier from
// the title bar. The recorded purchases go to the Received stage as they
// came (lists().purchases is empty after a load). Nothing loaded: a panel with the first failure and
// "Retry"; some lists failed: an orange strip names the first failure and
// the rest is shown. The goods receipt lives as long as the screen.
//
// Object names: "purchaseScreen", "paySupplier", "loading", "loadError",
// "partialStrip", "retryPartial", "sections" (segments "sections_<n>"),
// "goodsIn", "orders", "newOrderPage", and those of the order sheet, the open orders, the receipt form, the Received stage,
// Pay Supplier and the Suppliers section.

#include "services/sync/action_key.h"
#include "services/purchasing/purchase_record.h"
#include "services/purchasing/purchasing_lists.h"
#include "data/models/business_records.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace tandivo {
class AppScope;
class EmptyState;
} // namespace tandivo
namespace tandivo::ui {
class LoadStack;
class Notice;
class SegmentedControl;
class StageToggle;
} // namespace tandivo::ui

namespace tandivo::purchasing {

class PaySupplierPage;
class PurchaseOrderSheet;
class PurchaseOrdersList;
class ReceiptForm;
class ReceivedPage;
class ShipmentsPage;
class SuppliersPage;

class PurchaseScreen : public QWidget
{
    Q_OBJECT
public:
    // The sections, by the numbers the screen keeps.
    enum Section { receive = 0, received = 1, paySupplier = 2, suppliers = 3, shipments = 4, newOrder = 5, onOrder = 6 };

    PurchaseScreen(AppScope &scope, bool suggestOnOpen, QWidget *parent = nullptr);
    ~PurchaseScreen() override;

    int section() const { return m_section; }
    void showSection(int section);
    bool loading() const { return m_loading; }
    const PurchasingLists &lists() const { return m_lists; }
    ReceiptForm *receiptForm() const { return m_form; }
    PaySupplierPage *payPage() const { return m_payPage; }
    const QList<Supplier> &supplierList() const { return m_lists.suppliers; }

    // The supplier dialog; a saved supplier takes its place in the list, and
    // a new one becomes the receipt's supplier.
    QCoro::Task<> addSupplier(std::optional<Supplier> existing);
    // The purchase view and what is chosen there.
    QCoro::Task<> openPurchase(PurchaseRecord record);
    QCoro::Task<> returnGoods(PurchaseRecord record);

    // Loads every list again; the newest load wins.
    QCoro::Task<> load();

    // After an order was paid, edited, cancelled or put on a shipment: only
    // what that changes is read again (the shipments, and what is owed to the
    // supplier shown under Pay Supplier), not every list of the screen.
    QCoro::Task<> afterOrderChange();

    // The shipment screen; the lists load again when it closes.
    void openShipment(const QString &id);
    // "New Shipment"; once made, the lists again, then the new shipment.
    QCoro::Task<> createShipment();

private:
    QWidget *buildContent();
    QWidget *placeholder(const QString &name, const QString &title, const QString &text);
    void applySettings();
    void showSuppliers();
    void makeOrderSheet();

    AppScope &m_scope;
    bool m_suggestOnOpen;
    bool m_suggestPending;
    int m_section;
    bool m_loading = true;
    PurchasingLists m_lists;
    ui::LoadSequence m_loads;
    ui::LoadSequence m_shipmentReads;

    ui::LoadStack *m_body;
    QWidget *m_content;
    ui::Notice *m_strip = nullptr;
    ui::SegmentedControl *m_sections = nullptr;
    ui::StageToggle *m_goodsInStage = nullptr;
    ui::StageToggle *m_ordersStage = nullptr;
    QStackedWidget *m_pages = nullptr;
    QStackedWidget *m_receiveStack = nullptr;
    ReceiptForm *m_form = nullptr;
    ReceivedPage *m_receivedPage = nullptr;
    PaySupplierPage *m_payPage = nullptr;
    SuppliersPage *m_suppliersPage = nullptr;
    ShipmentsPage *m_shipmentsPage = nullptr;
    QWidget *m_sheetHolder = nullptr;
    QPointer<PurchaseOrderSheet> m_sheet;
    PurchaseOrdersList *m_ordersList = nullptr;
    ActionKey m_returnKey;
};

} // namespace tandivo::purchasing
