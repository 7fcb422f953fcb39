#pragma once

// The customer book on the service: "/customers" and the price tiers of
// "/pricing-categories". Failures reach the caller as the client throws them
// (ApiException, OfflineException, json::FormatError for a malformed answer);
// nothing is queued: customers are master data and need the line.
//
//     CustomerService customers(scope.api());
//     CustomerBook book = co_await customers.loadBook();
//     Customer saved = co_await customers.create(draft);

#include "services/customers/customer_draft.h"

#include "data/models/business_records.h"
#include "data/models/customer.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

namespace tandivo {

class ApiClient;

// A customer made from a name and maybe a phone number (the till's quick add).
struct NewCustomer
{
    QString name;
    std::optional<QString> phone; // sent only when given
};

struct CustomerBook
{
    QList<Customer> customers;
    QList<PricingCategory> pricingCategories;
};

class CustomerService
{
public:
    explicit CustomerService(ApiClient &api);

    // GET "/customers": every customer in the service's order, read as the
    // answer arrives and made into records off the interface thread.
    QCoro::Task<QList<Customer>> list();
    // GET "/pricing-categories": the price tiers in the service's order.
    QCoro::Task<QList<PricingCategory>> pricingCategories();
    // Both lists, the tiers asked for once the customers have come; either
    // failure fails the whole.
    QCoro::Task<CustomerBook> loadBook();

    // POST "/customers". The saved customer as the service answers it; when
    // the answer holds no customer, the draft under an empty id.
    QCoro::Task<Customer> create(CustomerDraft draft);
    // POST "/customers" with {"name"} and, when given, "phone": only what the
    // till's quick add knows. An answer that is not a customer fails with
    // json::FormatError.
    QCoro::Task<Customer> quickCreate(NewCustomer customer);
    // PUT "/customers/<id>" (the id one encoded segment); as create, under `id`.
    QCoro::Task<Customer> update(QString id, CustomerDraft draft);

private:
    ApiClient &m_api;
};

} // namespace tandivo
