#include "services/customers/customer_service.h"

#include "data/remote/api_client.h"

namespace tandivo {

QCoro::Task<Customer> CustomerService::create(NewCustomer customer)
{
    boost::json::object body;
    body["name"] = json::toJsonString(customer.name);
    if (customer.phone)
        body["phone"] = json::toJsonString(*customer.phone);
    const std::optional<boost::json::value> answer =
        co_await m_client.post(QStringLiteral("/customers"), std::move(body));
    if (!answer)
        throw json::FormatError("Unexpected data: the new customer is empty.");
    co_return Customer::fromJson(json::asObject(*answer, "the new customer"));
}

} // namespace tandivo
