#include "services/products/product_service.h"

#include "data/remote/api_client.h"

#include "core/json_convert.h"

namespace tandivo {

boost::json::object NewProduct::toJson() const
{
    boost::json::object body;
    body["name"] = json::toJsonString(name);
    body["sku"] = json::toJsonString(sku);
    body["basePrice"] = basePrice;
    if (costPrice)
        body["costPrice"] = *costPrice;
    body["itemType"] = "STOCK";
    return body;
}

QCoro::Task<Product> ProductService::create(NewProduct product)
{
    QCoro::Task<boost::json::object> creating = createObject(std::move(product));
    const boost::json::object made = co_await std::move(creating);
    co_return Product::fromJson(made);
}

QCoro::Task<boost::json::object> ProductService::createObject(NewProduct product)
{
    const std::optional<boost::json::value> answer =
        co_await m_api.post(QStringLiteral("/products"), product.toJson());
    const boost::json::value whole = answer.value_or(nullptr);
    boost::json::object made = json::asObject(whole, "the new product");
    Product::fromJson(made); // refused here, before anyone keeps it
    co_return made;
}

} // namespace tandivo
