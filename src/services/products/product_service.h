#pragma once

// Products created from the screens that need one on the spot (the quick
// new-product sheet of orders and purchases).
//
//     ProductService products(scope.api());
//     Product p = co_await products.create({.name = u"Milo"_s, .sku = u"MIL1430"_s, .basePrice = 12.5});
//
// A refusal reaches the caller as ApiException, a 422 with its field errors
// under the body's names ("name", "sku", "basePrice", "costPrice").

#include "data/models/product.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>

#include <optional>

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

private:
    ApiClient &m_api;
};

} // namespace tandivo
