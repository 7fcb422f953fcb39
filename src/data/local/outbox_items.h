#pragma once

// `outbox_items`: documents that wait for upload, or were uploaded lately.
// A row is pending while `synced` is false and `attempts` is below 5.

#include "data/local/column_value.h"
#include "data/local/table_ops.h"

#include <boost/json/object.hpp>

#include <optional>

namespace tandivo::db {

struct OutboxItem
{
    QString clientUuid;
    QString entity;      // "sales_order", "payment", ...
    QString payloadJson; // the document as JSON text
    QDateTime createdAt; // set by SQLite on insert, whole seconds
    bool synced = false;
    qint64 attempts = 0;
    std::optional<QString> lastError;

    bool operator==(const OutboxItem &) const = default;
    QVariantList values() const;
    static OutboxItem fromValues(const QVariantList &v);
    QString toString() const; // "OutboxItem(clientUuid: ..., ...)"
    boost::json::object toJson() const;
};

struct OutboxItems;

struct OutboxItemsCompanion : CompanionOps<OutboxItems, OutboxItemsCompanion>
{
    ColumnValue<QString> clientUuid;
    ColumnValue<QString> entity;
    ColumnValue<QString> payloadJson;
    ColumnValue<QDateTime> createdAt;
    ColumnValue<bool> synced;
    ColumnValue<qint64> attempts;
    ColumnValue<QString> lastError;

    // The insert form: the three columns without a default; the rest take
    // theirs (created_at now, synced 0, attempts 0, last_error NULL).
    static OutboxItemsCompanion insert(QString clientUuid, QString entity, QString payloadJson);
    QList<Cell> cells() const;
};

struct OutboxItems : TableOps<OutboxItems>
{
    using Row = OutboxItem;
    using Companion = OutboxItemsCompanion;
    static const TableInfo &info();
};

} // namespace tandivo::db
