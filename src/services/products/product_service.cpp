/*
 * Sends product and category requests through the API client and parses each answer before handing
 * it on. createObject and save parse only to check and then return the raw object, while fetch
 * returns both forms and create builds on createObject. The coroutines take their arguments by
 * value, so these survive the waits, but they reach m_api through the service, which must
 * therefore outlive its tasks.
 */
#include "services/products/product_service.h"

#include "data/remote/api_client.h"

#include "core/json_convert.h"
#include "data/remote/api_path.h"

namespace tandivo {

boost::json::object NewProduct::toJson() const
{
    boost::json::object body;
    body["name"] = json::toJsonString(name);
    body["sku"] = json::toJsonString(sku);
    body["basePrice"] = basePrice;
    // An unknown cost leaves the key out, which keeps it distinct from a known cost of 0.
    if (costPrice)
        body["costPrice"] = *costPrice;
    body["itemType"] = "STOCK";
    return body;
}

QCoro::Task<Product> ProductService::create(NewProduct product)
{
    QCoro::Task<boost::json::object> creating = createObject(std::move(product));
    const boost::json::object made = co_await std::move(creating);
    // Parsed a second time because createObject hands back only the raw object.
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

QCoro::Task<std::pair<Product, boost::json::object>> ProductService::fetch(QString id)
{
    const QString path = apiPath(u"/products/%1", {id});
    const std::optional<boost::json::value> answer = co_await m_api.get(path);
    const boost::json::value whole = answer.value_or(nullptr);
    boost::json::object object = json::asObject(whole, "the product");
    // Parsing has to come before the return below, which moves the object away.
    Product product = Product::fromJson(object);
    co_return std::pair{std::move(product), std::move(object)};
}

QCoro::Task<boost::json::object> ProductService::save(std::optional<QString> id, boost::json::object body)
{
    std::optional<boost::json::value> answer;
    // The id alone decides between replacing a stored product and making a new one; the body is
    // moved into whichever request is sent.
    if (id) {
        const QString path = apiPath(u"/products/%1", {*id});
        answer = co_await m_api.put(path, std::move(body));
    } else {
        answer = co_await m_api.post(QStringLiteral("/products"), std::move(body));
    }
    const boost::json::value whole = answer.value_or(nullptr);
    boost::json::object saved = json::asObject(whole, "the saved product");
    // The parsed product is dropped; the call is here so that an answer that is no product throws
    // instead of being returned.
    Product::fromJson(saved);
    co_return saved;
}

// The name is sent as given, without trimming or a check for blank.
QCoro::Task<ProductCategory> ProductService::createCategory(QString name)
{
    boost::json::object body{{"name", json::toJsonString(name)}};
    const std::optional<boost::json::value> answer =
        co_await m_api.post(QStringLiteral("/product-categories"), std::move(body));
    const boost::json::value whole = answer.value_or(nullptr);
    co_return ProductCategory::fromJson(json::asObject(whole, "the new category"));
}

} // namespace tandivo
