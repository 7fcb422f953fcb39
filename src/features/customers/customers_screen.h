#pragma once

// The customer book: every customer of the business, filtered as the user
// types over name, company, phone, mobile, WhatsApp, e-mail, city and
// region, and the customer form to add one or edit one. After a save the
// book loads again; going back from the form changes nothing.
//
// Object names: the list "customerList" (its table "customerListTable"), the
// search "customerSearch", the floating add button "addCustomer", the app
// bar's "refresh".

#include "data/models/business_records.h"
#include "data/models/customer.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <optional>

namespace tandivo {
class AppScope;
}
namespace tandivo::ui {
class RecordListView;
class SearchField;
} // namespace tandivo::ui

namespace tandivo::customers {

class CustomerListModel;

class CustomersScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CustomersScreen(AppScope &scope, QWidget *parent = nullptr);

    // Loads the customers, then the price tiers; a failure of either keeps
    // both lists as they were and shows the failure with "Retry".
    QCoro::Task<> load();

private:
    void openForm(std::optional<Customer> existing);
    void applySearch();

    AppScope &m_scope;
    CustomerListModel *m_model;
    ui::RecordListView *m_list;
    ui::SearchField *m_search;
    QList<PricingCategory> m_tiers;
};

} // namespace tandivo::customers
