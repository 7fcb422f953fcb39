#pragma once

// Sales documents for the tests, made as the service sends them.

#include "core/json.h"
#include "data/models/sales_order.h"

#include <string>

namespace tandivo::test {

// A document from a JSON text (keys the service sends).
inline SalesOrder salesOrder(const std::string &json)
{
    return SalesOrder::fromJson(json::parse(json).as_object());
}

// An invoice with two lines: 2 x 10.00 at 15% tax, and 1.25 x 8.00 at 10%
// discount without tax; its totals are the service's, not summed again.
inline std::string invoiceJson(const std::string &extra = {})
{
    return R"({"id":"so-1","orderNo":"INV-1001","type":"INVOICE","status":"OPEN","branchId":"br-1",)"
           R"("customerId":"cust-1","customer":{"id":"cust-1","name":"Ama & Sons <Ltd>",)"
           R"("address":"12 Ring Road","phone":"024 111 2222","email":"ama@example.com"},)"
           R"("subtotal":100,"taxTotal":25,"total":125,"amountPaid":50,)"
           R"("createdAt":"2024-06-15T23:30:00-02:00","user":{"id":"u-1","name":"Kojo Asante"},)"
           R"("lines":[{"id":"l-1","productId":"p-1","variantId":null,"description":"Rice 5kg",)"
           R"("quantity":2,"unitPrice":10,"discountPct":0,"taxRate":15,"lineTotal":20},)"
           R"({"id":"l-2","productId":"p-2","variantId":"v-9","description":"Oil 1L",)"
           R"("quantity":1.25,"unitPrice":8,"discountPct":10,"taxRate":0,"lineTotal":9})"
           "]" +
           extra + "}";
}

} // namespace tandivo::test
