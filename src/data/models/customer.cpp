/*
 * Builds a customer from the service's JSON object; contact and address details that are absent
 * stay null, while the loyalty points and the credit limit fall back to 0.
 */
#include "data/models/customer.h"

#include "core/json_convert.h"

namespace tandivo {

using namespace json;

Customer Customer::fromJson(const bj::object &object)
{
    // Indexes the members once for the eighteen lookups below, which would otherwise each search
    // the object for their key.
    const Members o(object);
    Customer c;
    c.id = text(o, "id");
    c.name = text(o, "name");
    c.type = textOr(o, "type", QStringLiteral("Individual"));
    c.companyName = textOrNull(o, "companyName");
    c.phone = textOrNull(o, "phone");
    c.mobile = textOrNull(o, "mobile");
    c.whatsappNumber = textOrNull(o, "whatsappNumber");
    c.email = textOrNull(o, "email");
    c.website = textOrNull(o, "website");
    c.loyaltyPoints = numberOr(o, "loyaltyPoints", 0);
    c.address = textOrNull(o, "address");
    c.city = textOrNull(o, "city");
    c.region = textOrNull(o, "region");
    c.country = textOrNull(o, "country");
    c.taxId = textOrNull(o, "taxId");
    c.notes = textOrNull(o, "notes");
    c.creditLimit = numberOr(o, "creditLimit", 0);
    c.pricingCategoryId = textOrNull(o, "pricingCategoryId");
    return c;
}

} // namespace tandivo
