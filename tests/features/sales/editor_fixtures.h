#pragma once

// Products and customers the sales tests share: a soap with a wholesale
// tier price and a quantity level, a taxed drink with a box price, a rice
// bag with a variant, and customers with and without a tier.

#include "core/json.h"
#include "data/models/customer.h"
#include "data/models/product.h"
#include "data/models/sales_order.h"

#include <QList>

namespace tandivo::test {

inline const char *kSalesProductsJson = R"([
  {"id":"p-soap","sku":"SOAP1","name":"Bar soap","basePrice":10,
   "priceListItems":[{"productId":"p-soap","pricingCategoryId":"tier-w","price":8,"minQty":1},
                     {"productId":"p-soap","pricingCategoryId":"tier-q","price":9,"minQty":5}]},
  {"id":"p-malt","sku":"MALT6","name":"Malt drink","basePrice":6,"tax":{"id":"vat","rate":15},
   "bundlePrices":[{"minQty":12,"price":60}]},
  {"id":"p-rice","sku":"RICE25","name":"Rice 25kg","basePrice":300,
   "variants":[{"id":"v-jasmine","productId":"p-rice","size":"25kg","colour":"Jasmine","sku":"RICE25J","priceDelta":20}]},
  {"id":"p-oil","sku":"OIL5","name":"Cooking oil 5L","basePrice":95.5},
  {"id":"p-salt","sku":"SALT1","name":"Iodised salt","basePrice":2.25}
])";

inline QList<Product> salesProducts()
{
    QList<Product> out;
    const boost::json::value all = json::parse(std::string_view(kSalesProductsJson));
    for (const boost::json::value &v : all.as_array())
        out.append(Product::fromJson(v.as_object()));
    return out;
}

inline Product salesProduct(const char *id)
{
    for (const Product &p : salesProducts()) {
        if (p.id == QLatin1String(id))
            return p;
    }
    qFatal("no product %s", id);
}

inline Customer salesCustomer(const QString &id, const QString &name, std::optional<QString> tier = {})
{
    Customer c;
    c.id = id;
    c.name = name;
    c.pricingCategoryId = std::move(tier);
    return c;
}

// A recorded invoice of three lines, the second of a product the service no
// longer has, the third of a variant.
inline SalesOrder recordedInvoice()
{
    const char *text = R"json({"id":"so/7","orderNo":"INV-00007","type":"INVOICE","status":"PARTIAL",
      "branchId":"b1","customerId":"cust-9","subtotal":0,"total":0,"amountPaid":25,
      "lines":[
        {"id":"l1","productId":"p-soap","description":"Bar soap","quantity":3,"unitPrice":9.5,
         "discountPct":10,"taxRate":0,"lineTotal":25.65},
        {"id":"l2","productId":"p-gone","description":"Old biscuits","quantity":2,"unitPrice":4,
         "lineTotal":8},
        {"id":"l3","productId":"p-rice","variantId":"v-jasmine","description":"Rice 25kg (Jasmine)",
         "quantity":1,"unitPrice":320,"discountPct":0,"taxRate":2.5,"lineTotal":328}]
})json";
    return SalesOrder::fromJson(json::parse(std::string_view(text)).as_object());
}

} // namespace tandivo::test
