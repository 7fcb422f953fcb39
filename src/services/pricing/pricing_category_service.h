#pragma once

// The service's price tiers (pricing categories), which customers are
// placed in and products carry prices for.
//
//     QHash<QString, QString> names = co_await PricingCategoryService(api).names();

#include <QCoro/QCoroTask>

#include <QHash>
#include <QString>

namespace tandivo {

class ApiClient;

class PricingCategoryService
{
public:
    // The client must outlive the service's requests.
    explicit PricingCategoryService(ApiClient &client) : m_client(client) {}

    // GET "/pricing-categories": tier id to tier name, each taken in its text
    // form when it is not text (a number id, say). Fails with
    // json::FormatError when the answer is not a list of objects.
    QCoro::Task<QHash<QString, QString>> names();

private:
    ApiClient &m_client;
};

} // namespace tandivo
