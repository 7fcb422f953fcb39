/*
 * Turns a filled-in form into a request body or a local record. An empty text stays in the body
 * but becomes an absent value in the record.
 */
#include "services/customers/customer_draft.h"

#include "data/models/customer.h"

namespace tandivo {

namespace {

// A null QString counts as empty too; a text of spaces alone does not and is kept.
std::optional<QString> unlessEmpty(const QString &s)
{
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}

} // namespace

boost::json::object CustomerDraft::toJson() const
{
    using json::toJsonString;
    // Boost.JSON objects keep insertion order, so the order of these assignments is the order of
    // the keys sent.
    boost::json::object o;
    o["name"] = toJsonString(name);
    o["type"] = toJsonString(type);
    o["companyName"] = toJsonString(companyName);
    o["phone"] = toJsonString(phone);
    o["mobile"] = toJsonString(mobile);
    o["whatsappNumber"] = toJsonString(whatsappNumber);
    o["email"] = toJsonString(email);
    o["website"] = toJsonString(website);
    o["address"] = toJsonString(address);
    o["city"] = toJsonString(city);
    o["region"] = toJsonString(region);
    o["country"] = toJsonString(country);
    o["taxId"] = toJsonString(taxId);
    o["notes"] = toJsonString(notes);
    o["creditLimit"] = creditLimit;
    o["pricingCategoryId"] = json::toJsonValue(pricingCategoryId);
    return o;
}

Customer CustomerDraft::toCustomer(const QString &id) const
{
    Customer c;
    // May be empty: CustomerService::create passes an empty id when the answer gives no customer.
    c.id = id;
    c.name = name;
    c.type = type;
    c.companyName = unlessEmpty(companyName);
    c.phone = unlessEmpty(phone);
    c.mobile = unlessEmpty(mobile);
    c.whatsappNumber = unlessEmpty(whatsappNumber);
    c.email = unlessEmpty(email);
    c.website = unlessEmpty(website);
    c.address = unlessEmpty(address);
    c.city = unlessEmpty(city);
    c.region = unlessEmpty(region);
    c.country = unlessEmpty(country);
    c.taxId = unlessEmpty(taxId);
    c.notes = unlessEmpty(notes);
    c.creditLimit = creditLimit;
    // Already optional in the draft, so it skips unlessEmpty: an id that is set but empty stays
    // set.
    c.pricingCategoryId = pricingCategoryId;
    return c;
}

} // namespace tandivo
