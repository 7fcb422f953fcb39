/*
 * Ties the cached_responses table to two C++ forms: a plain record for rows read and a builder
 * whose columns may be absent for rows written. The table declaration pairs each column with its
 * member in both, and the generic Table and CompanionOps bases work from that list. The record's
 * text and JSON forms are delegated to the table declaration.
 */
#pragma once

// `cached_responses`: saved bodies of successful reads of the service, by
// cache key (see ResponseCache).

#include "data/local/column_value.h"
#include "data/local/table.h"

#include <boost/json/object.hpp>

namespace tandivo::db {

struct CachedResponse
{
    QString key;
    QString body;
    QDateTime fetchedAt; // whole seconds

    bool operator==(const CachedResponse &) const = default;
    QString toString() const;
    boost::json::object toJson() const;
};

// Declared ahead because the builder names it as a template argument, while its own column list
// needs the complete builder.
struct CachedResponses;

struct CachedResponsesCompanion : CompanionOps<CachedResponses, CachedResponsesCompanion>
{
    ColumnValue<QString> key;
    ColumnValue<QString> body;
    ColumnValue<QDateTime> fetchedAt;

    static CachedResponsesCompanion insert(QString key, QString body, QDateTime fetchedAt);
};

struct CachedResponses : Table<CachedResponses>
{
    using Row = CachedResponse;
    using Builder = CachedResponsesCompanion;
    static constexpr TableNames names{"cached_responses", "CachedResponses", "CachedResponse", "key"};
    // Each entry carries the SQL name, the field name, the type and the matching member pointers.
    // A new column needs an entry here as well as a member in the record and in the builder.
    static auto columns()
    {
        using R = CachedResponse;
        using B = CachedResponsesCompanion;
        return std::tuple{
            column({QStringLiteral("key"), QStringLiteral("key"), SqlType::Text}, &R::key, &B::key),
            column({QStringLiteral("body"), QStringLiteral("body"), SqlType::Text}, &R::body, &B::body),
            column({QStringLiteral("fetched_at"), QStringLiteral("fetchedAt"), SqlType::DateTime},
                   &R::fetchedAt, &B::fetchedAt)};
    }
};

// Defined below the table declaration because the call needs that type to be complete.
inline QString CachedResponse::toString() const
{
    return CachedResponses::text(*this);
}

inline boost::json::object CachedResponse::toJson() const
{
    return CachedResponses::json(*this);
}

inline CachedResponsesCompanion CachedResponsesCompanion::insert(QString key, QString body,
                                                                 QDateTime fetchedAt)
{
    // Assigning a plain value goes through ColumnValue's implicit constructor and marks the column
    // present. An empty string is therefore written as a value, neither skipped nor turned into
    // NULL.
    CachedResponsesCompanion c;
    c.key = std::move(key);
    c.body = std::move(body);
    c.fetchedAt = std::move(fetchedAt);
    return c;
}

} // namespace tandivo::db
