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
    const std::optional<boost::json::value> answer =
        co_await m_api.post(QStringLiteral("/products"), product.toJson());
    const boost::json::value whole = answer.value_or(nullptr);
    co_return Product::fromJson(json::asObject(whole, "the new product"));
}

} // namespace tandivo
