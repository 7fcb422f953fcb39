#include "services/customers/customer_service.h"

#include "core/json_convert.h"
#include "data/remote/api_client.h"
#include "data/remote/record_list.h"
#include "data/remote/streamed_list.h"

namespace tandivo {

namespace {

// The saved record when the answer is one; a save the service accepted
// stands even when its answer cannot be read.
Customer savedCustomer(const std::optional<boost::json::value> &answer, const CustomerDraft &draft,
                       const QString &id)
{
    if (answer && answer->is_object()) {
        try {
            return Customer::fromJson(answer->get_object());
        } catch (const json::FormatError &) {
        }
    }
    return draft.toCustomer(id);
}

} // namespace

CustomerService::CustomerService(ApiClient &api) : m_api(api) {}

QCoro::Task<QList<Customer>> CustomerService::list()
{
    // Tens of thousands in a large shop: read as they arrive, off the interface thread.
    return readStreamedList<Customer>(m_api, QStringLiteral("/customers"), {}, "customer");
}

QCoro::Task<QList<PricingCategory>> CustomerService::pricingCategories()
{
    const std::optional<boost::json::value> answer =
        co_await m_api.get(QStringLiteral("/pricing-categories"));
    co_return recordList<PricingCategory>(answer, "price tier", BadRow::fail);
}

QCoro::Task<CustomerBook> CustomerService::loadBook()
{
    CustomerBook book;
    book.customers = co_await list();
    book.pricingCategories = co_await pricingCategories();
    co_return book;
}

QCoro::Task<Customer> CustomerService::create(CustomerDraft draft)
{
    std::optional<boost::json::value> answer;
    try {
        answer = co_await m_api.post(QStringLiteral("/customers"), draft.toJson());
    } catch (const json::FormatError &) {
        // Accepted with an answer that is no JSON: saved all the same.
    }
    co_return savedCustomer(answer, draft, QString());
}

QCoro::Task<Customer> CustomerService::quickCreate(NewCustomer customer)
{
    boost::json::object body;
    body["name"] = json::toJsonString(customer.name);
    if (customer.phone)
        body["phone"] = json::toJsonString(*customer.phone);
    const std::optional<boost::json::value> answer =
        co_await m_api.post(QStringLiteral("/customers"), std::move(body));
    if (!answer)
        throw json::FormatError("Unexpected data: the new customer is empty.");
    co_return Customer::fromJson(json::asObject(*answer, "the new customer"));
}

QCoro::Task<Customer> CustomerService::update(QString id, CustomerDraft draft)
{
    const QString path = apiPath(u"/customers/%1", {id});
    std::optional<boost::json::value> answer;
    try {
        answer = co_await m_api.put(path, draft.toJson());
    } catch (const json::FormatError &) {
    }
    co_return savedCustomer(answer, draft, id);
}

} // namespace tandivo
