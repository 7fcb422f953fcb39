#pragma once

// Pay Supplier: a supplier picker, what is owed to the chosen supplier
// across its bills of one currency with "Pay" (an amount spread oldest
// first, the supplier's credit in that currency used first; bills in other
// currencies are left out and said so), its unpaid bills each in its own
// currency (a bill chosen opens its payment) and its recent payments, both
// as lists over models. Only the answers for the supplier chosen last are
// ever shown: choosing another one, or clearing the choice, drops the reads
// still under way.
//
// Object names: "payPage", "paySupplierPicker", "owedHeader", "owedCount",
// "owedTotal", "owedLeftOut", "supplierCredit", "settleButton",
// "selectSupplier", "payLoading", "payLists", "owedBills", "supplierPayments".

#include "data/models/business_records.h"
#include "services/purchasing/purchase_record.h"
#include "services/purchasing/supplier_payments.h"
#include "services/sync/action_key.h"
#include "shared/ui/load_sequence.h"
#include "shared/ui/record_model.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tandivo {
class AppScope;
class SearchPickerField;
} // namespace tandivo

namespace tandivo::ui {
class RecordListView;
} // namespace tandivo::ui

namespace tandivo::purchasing {

class PaySupplierPage : public QWidget
{
    Q_OBJECT
public:
    PaySupplierPage(AppScope &scope, QWidget *parent = nullptr);
    ~PaySupplierPage() override;

    void setSuppliers(const QList<Supplier> &suppliers);
    const std::optional<QString> &supplierId() const { return m_supplierId; }
    const QList<PurchaseRecord> &bills() const { return m_bills; }
    const QList<SupplierPayment> &payments() const { return m_paymentModel->records(); }
    bool loading() const { return m_loading; }
    ui::RecordListView *billList() const { return m_billList; }
    ui::RecordListView *paymentList() const { return m_paymentList; }

    QCoro::Task<> selectSupplier(std::optional<QString> id);
    // Pays one bill (also from the purchase view); then the lists are read again.
    QCoro::Task<> payBill(PurchaseRecord bill);
    QCoro::Task<> settle();

Q_SIGNALS:
    // Something was paid: the screen reloads its lists.
    void paid();

private:
    void bindPicker();
    void buildLists();
    void redraw();

    AppScope &m_scope;
    QList<Supplier> m_suppliers;
    std::optional<QString> m_supplierId;
    QList<PurchaseRecord> m_bills;
    OwedInOne m_owed;
    bool m_loading = false;
    ui::LoadSequence m_reads;
    ActionKey m_settleKey;

    SearchPickerField *m_picker;
    QWidget *m_header;
    QLabel *m_owedCount;
    QLabel *m_owedTotal;
    QLabel *m_leftOut;
    QLabel *m_credit;
    QPushButton *m_settle;
    QStackedWidget *m_body;
    QWidget *m_select;
    QWidget *m_spinner;
    QWidget *m_lists;
    ui::RecordModel<OwedBillRow> *m_billModel = nullptr;
    ui::RecordModel<SupplierPayment> *m_paymentModel = nullptr;
    ui::RecordListView *m_billList = nullptr;
    ui::RecordListView *m_paymentList = nullptr;
};

} // namespace tandivo::purchasing
