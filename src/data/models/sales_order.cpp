/*
 * Builds an order and its lines from the service's JSON, field by field, and leaves the amounts as
 * sent. An embedded customer goes through Customer::fromJson, so an error in it fails the whole
 * order.
 */
#include "data/models/sales_order.h"

#include "core/json_convert.h"

namespace tandivo {

using namespace json;

SalesOrderLine SalesOrderLine::fromJson(const bj::object &o)
{
    SalesOrderLine l;
    l.id = text(o, "id");
    l.productId = text(o, "productId");
    l.variantId = textOrNull(o, "variantId");
    l.description = text(o, "description");
    l.quantity = numberOr(o, "quantity", 0);
    l.unitPrice = numberOr(o, "unitPrice", 0);
    l.discountPct = numberOr(o, "discountPct", 0);
    l.taxRate = numberOr(o, "taxRate", 0);
    l.lineTotal = numberOr(o, "lineTotal", 0);
    return l;
}

SalesOrder SalesOrder::fromJson(const bj::object &object, const Clock &clock)
{
    const Members o(object);
    SalesOrder s;
    s.id = text(o, "id");
    s.orderNo = text(o, "orderNo");
    s.type = text(o, "type");
    s.status = text(o, "status");
    // Null for a document recorded by a user without a branch.
    requireTextOrNull(o, "branchId");
    s.customerId = textOrNull(o, "customerId");
    if (const bj::object *customer = objectOrNull(o, "customer"))
        s.customer = Customer::fromJson(*customer);
    s.subtotal = numberOr(o, "subtotal", 0);
    s.taxTotal = numberOr(o, "taxTotal", 0);
    s.total = numberOr(o, "total", 0);
    s.amountPaid = numberOr(o, "amountPaid", 0);
    std::optional<QDateTime> created = dateTimeOrNull(o, "createdAt");
    // The clock is asked only when no date could be read. Such an order gets the time of parsing,
    // so two parses of the same JSON may compare unequal.
    s.createdAt = created ? *created : clock.now();
    s.lines = listOf<SalesOrderLine>(o, "lines");
    // A user that is missing or not an object leaves userName null instead of failing the order.
    if (const bj::value *user = member(o, "user"); user && user->is_object())
        s.userName = textOrNull(user->get_object(), "name");
    s.currency = textOr(o, "currency", QString());
    // With no rate given, 1 makes a conversion leave the amounts unchanged.
    s.fxRate = numberOr(o, "fxRate", 1);
    return s;
}

} // namespace tandivo
