#pragma once

// The service's customers, as records. Small on purpose: the till creates
// one on the spot; the customer screens add what they need.
//
//     CustomerService customers(scope.api());
//     Customer c = co_await customers.create({.name = name, .phone = phone});

#include "data/models/customer.h"

#include <QCoro/QCoroTask>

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

class CustomerService
{
public:
    // The client must outlive the service's requests.
    explicit CustomerService(ApiClient &client) : m_client(client) {}

    // POST "/customers" with {"name"} and, when given, "phone". The customer
    // the service made; its failures reach the caller, and an answer that is
    // not a customer fails with json::FormatError.
    QCoro::Task<Customer> create(NewCustomer customer);

private:
    ApiClient &m_client;
};

} // namespace tandivo
