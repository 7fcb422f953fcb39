#pragma once

// `cached_responses`: saved bodies of successful reads of the service, by
// cache key (see ResponseCache).

#include "data/local/column_value.h"
#include "data/local/table_ops.h"

#include <boost/json/object.hpp>

namespace tandivo::db {

struct CachedResponse
{
    QString key;
    QString body;
    QDateTime fetchedAt; // whole seconds

    bool operator==(const CachedResponse &) const = default;
    QVariantList values() const { return {key, body, fetchedAt}; }
    static CachedResponse fromValues(const QVariantList &v);
    QString toString() const;
    boost::json::object toJson() const;
};

struct CachedResponses;

struct CachedResponsesCompanion : CompanionOps<CachedResponses, CachedResponsesCompanion>
{
    ColumnValue<QString> key;
    ColumnValue<QString> body;
    ColumnValue<QDateTime> fetchedAt;

    static CachedResponsesCompanion insert(QString key, QString body, QDateTime fetchedAt);
    QList<Cell> cells() const { return {key.cell(), body.cell(), fetchedAt.cell()}; }
};

struct CachedResponses : TableOps<CachedResponses>
{
    using Row = CachedResponse;
    using Companion = CachedResponsesCompanion;
    static const TableInfo &info();
};

} // namespace tandivo::db
