/*
 * Turns positional column values into a cached response and describes the table for the generic
 * code that renders a record as text or JSON. The order key, body, fetched_at ties the parts
 * together: fromValues() reads by index and info() lists the columns in that same order, so both
 * must change together.
 */
#include "data/local/cached_responses.h"

namespace tandivo::db {

CachedResponse CachedResponse::fromValues(const QVariantList &v)
{
    // QList::value() yields an invalid QVariant past the end, so a short list gives empty strings
    // or an invalid time instead of failing.
    return {v.value(0).toString(), v.value(1).toString(), v.value(2).toDateTime()};
}

QString CachedResponse::toString() const
{
    return CachedResponses::info().recordText(values());
}

boost::json::object CachedResponse::toJson() const
{
    return CachedResponses::info().recordJson(values());
}

CachedResponsesCompanion CachedResponsesCompanion::insert(QString key, QString body, QDateTime fetchedAt)
{
    CachedResponsesCompanion c;
    c.key = std::move(key);
    c.body = std::move(body);
    c.fetchedAt = std::move(fetchedAt);
    return c;
}

const TableInfo &CachedResponses::info()
{
    static const TableInfo t{QStringLiteral("cached_responses"),
                             QStringLiteral("CachedResponses"),
                             QStringLiteral("CachedResponse"),
                             {{QStringLiteral("key"), QStringLiteral("key"), SqlType::Text},
                              {QStringLiteral("body"), QStringLiteral("body"), SqlType::Text},
                              {QStringLiteral("fetched_at"), QStringLiteral("fetchedAt"), SqlType::DateTime}},
                             QStringLiteral("key")};
    return t;
}

} // namespace tandivo::db
