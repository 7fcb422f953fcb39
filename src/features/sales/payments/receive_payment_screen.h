#pragma once

// Taking a customer's payment against one of their documents that still has
// a balance: pick the customer, see the open documents and their sum, tap
// one, enter amount and method. The payment is posted, or queued when the
// line is down. While it is under way the rows take no second tap, and the
// documents of a customer chosen earlier never replace those of the one
// chosen now.
//
// Object names: "paymentCustomer" (the picker), "paymentOutstanding",
// "paymentDocuments" (its table "paymentDocumentsTable"), "paymentBody".

#include "data/models/customer.h"
#include "data/models/sales_order.h"
#include "services/sync/action_key.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace tandivo {
class AppScope;
class EmptyState;
class SearchPickerField;
} // namespace tandivo
namespace tandivo::ui {
class RecordListView;
template <typename R> class RecordModel;
} // namespace tandivo::ui

namespace tandivo::sales {

class ReceivePaymentScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ReceivePaymentScreen(AppScope &scope, QWidget *parent = nullptr);

    QCoro::Task<> load();
    QCoro::Task<> selectCustomer(std::optional<Customer> customer);

private:
    QCoro::Task<> pay(SalesOrder order);
    void showCustomers();
    void showDocuments(QList<SalesOrder> orders);

    AppScope &m_scope;
    QStackedWidget *m_pages;
    QWidget *m_loadingPage;
    QWidget *m_failurePage = nullptr;
    QWidget *m_content;
    SearchPickerField *m_customerField;
    QWidget *m_outstandingRow;
    QLabel *m_outstanding;
    QStackedWidget *m_body;
    QWidget *m_noCustomer;
    ui::RecordModel<SalesOrder> *m_model;
    ui::RecordListView *m_list;
    QList<Customer> m_customers;
    std::optional<Customer> m_customer;
    ui::LoadSequence m_orderLoads;
    bool m_paying = false;
    ActionKey m_paymentKey;
};

} // namespace tandivo::sales
