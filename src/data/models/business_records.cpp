/*
 * Builds the small reference records from the service's JSON objects, each in one pass over its
 * keys, and words a tax for pickers.
 */
#include "data/models/business_records.h"

#include "core/json_convert.h"
#include "core/json_writer.h"

namespace tandivo {

using namespace json;

Supplier Supplier::fromJson(const bj::object &o)
{
    Supplier s;
    s.id = text(o, "id");
    s.name = text(o, "name");
    s.contactPerson = textOrNull(o, "contactPerson");
    s.phone = textOrNull(o, "phone");
    s.email = textOrNull(o, "email");
    s.address = textOrNull(o, "address");
    // Checked but not kept: the record has no field for it, yet a value of the wrong type still
    // fails the supplier.
    requireTextOrNull(o, "notes");
    return s;
}

Branch Branch::fromJson(const bj::object &o)
{
    Branch b;
    b.id = text(o, "id");
    b.name = text(o, "name");
    b.code = text(o, "code");
    b.isWarehouse = flagOr(o, "isWarehouse", false);
    b.address = textOrNull(o, "address");
    return b;
}

PricingCategory PricingCategory::fromJson(const bj::object &o)
{
    return PricingCategory{text(o, "id"), text(o, "name")};
}

Tax Tax::fromJson(const bj::object &o)
{
    Tax t;
    t.id = text(o, "id");
    t.name = text(o, "name");
    t.rate = numberOr(o, "rate", 0);
    t.isDefault = flagOr(o, "isDefault", false);
    return t;
}

QString Tax::label() const
{
    // Shortest plain decimal; a whole rate without its ".0". Adding 0 turns -0 into 0.
    std::string r = formatDouble(rate + 0.0);
    // The length is tested first: on a one-character text, size() - 2 would wrap round and
    // compare() would throw. "15.0" is cut to "15", while "12.5" stays.
    if (r.size() > 2 && r.compare(r.size() - 2, 2, ".0") == 0)
        r.resize(r.size() - 2);
    return name + QStringLiteral(" (") + QString::fromStdString(r) + QStringLiteral("%)");
}

ProductCategory ProductCategory::fromJson(const bj::object &o)
{
    ProductCategory c;
    c.id = text(o, "id");
    c.name = text(o, "name");
    // As with a supplier's notes, only the type is checked.
    requireTextOrNull(o, "parentId");
    return c;
}

} // namespace tandivo
