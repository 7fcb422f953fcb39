#pragma once

// Offers for tests, written as the service's JSON.

#include "core/json.h"
#include "services/pricing/offer.h"

#include <QList>
#include <QString>

namespace tandivo::test {

// A window around every test date, given to offers whose JSON does not set
// startsAt or endsAt itself (a null there is kept: it means missing).
inline QList<pricing::Offer> offersFrom(const QString &jsonArray)
{
    QList<pricing::Offer> out;
    const json::bj::value list = json::parse(jsonArray);
    for (const json::bj::value &v : list.as_array()) {
        json::bj::object o = v.as_object();
        if (!o.contains("startsAt"))
            o["startsAt"] = "2020-01-01T00:00:00Z";
        if (!o.contains("endsAt"))
            o["endsAt"] = "2099-12-31T23:59:59Z";
        out.push_back(pricing::Offer::fromJson(o));
    }
    return out;
}

} // namespace tandivo::test
