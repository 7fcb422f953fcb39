#pragma once

// Records for the till's tests, written as the service's JSON.

#include "../../services/pricing/offer_fixtures.h"
#include "core/json.h"
#include "data/models/customer.h"
#include "data/models/product.h"

#include <QList>
#include <QString>

namespace tandivo::test {

inline json::bj::object objectFrom(const QString &text)
{
    return json::parse(text).as_object();
}

// A product with the members given as JSON text after the id ("" for none):
// product("p1", R"("basePrice":5)").
inline QString productText(const QString &id, const QString &members = {})
{
    // Appended, not built with operator+: g++ 12 takes the string builder's
    // copy into an empty string for an overlapping one.
    QString extra;
    if (!members.isEmpty()) {
        extra.append(QLatin1Char(','));
        extra.append(members);
    }
    return QStringLiteral(R"({"id":"%1","sku":"SKU-%1","name":"Product %1"%2})").arg(id, extra);
}

inline Product product(const QString &id, const QString &members = {})
{
    return Product::fromJson(objectFrom(productText(id, members)));
}

inline Customer customer(const QString &id, const QString &name, const QString &members = {})
{
    return Customer::fromJson(
        objectFrom(QStringLiteral(R"({"id":"%1","name":"%2"%3})")
                       .arg(id, name, members.isEmpty() ? QString() : QLatin1Char(',') + members)));
}

} // namespace tandivo::test
