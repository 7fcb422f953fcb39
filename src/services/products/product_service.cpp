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

QCoro::Task<QList<Product>> ProductService::list()
{
    const std::optional<boost::json::value> answer = co_await m_api.get(QStringLiteral("/products"));
    QList<Product> out;
    if (!answer)
        co_return out;
    const boost::json::array &items = json::asArray(*answer, "product list");
    out.reserve(qsizetype(items.size()));
    for (const boost::json::value &item : items)
        out.push_back(Product::fromJson(json::asObject(item, "product")));
    co_return out;
}

} // namespace tandivo
