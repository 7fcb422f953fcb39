#pragma once

// Products created from the screens that need one on the spot (the quick
// new-product sheet of orders and purchases).
//
//     ProductService products(scope.api());
//     Product p = co_await products.create({.name = u"Milo"_s, .sku = u"MIL1430"_s, .basePrice = 12.5});
//
// A refusal reaches the caller as ApiException, a 422 with its field errors
// under the body's names ("name", "sku", "basePrice", "costPrice").

#include "data/models/business_records.h"
#include "data/models/product.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tandivo {

class ApiClient;

// The least a product needs: stock item with a name, a code and prices.
struct NewProduct
{
    QString name;
    QString sku;
    double basePrice = 0;
    std::optional<double> costPrice; // sent only when known

    // name, sku, basePrice, costPrice when set, itemType "STOCK", in that order.
    boost::json::object toJson() const;
};

class ProductService
{
public:
    explicit ProductService(ApiClient &api) : m_api(api) {}

    // POST "/products": the product as the service stored it.
    QCoro::Task<Product> create(NewProduct product);
    // The same as the service's object (for the local catalogue); throws
    // json::FormatError when the answer is not a product.
    QCoro::Task<boost::json::object> createObject(NewProduct product);

    // GET "/products/{id}": the product as stored now, and its object.
    QCoro::Task<std::pair<Product, boost::json::object>> fetch(QString id);
    // POST "/products" (no id) or PUT "/products/{id}" with the editor's body;
    // the saved product's object, refused (json::FormatError) when it is none.
    QCoro::Task<boost::json::object> save(std::optional<QString> id, boost::json::object body);
    // POST "/product-categories".
    QCoro::Task<ProductCategory> createCategory(QString name);

private:
    ApiClient &m_api;
};

} // namespace tandivo
