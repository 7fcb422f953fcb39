/*
 * Ties each SQL column to one member of the row struct and one of the write companion, so that
 * reading, writing and printing work from a single list. OutboxItem is what a select yields;
 * OutboxItemsCompanion holds the values of a write, where a column may be left out.
 * OutboxItems::columns() joins the two, so a new column has to be added in all three places.
 * toString() and toJson() hand the row to the table type, which is why their bodies stand below
 * it.
 */
#pragma once

// `outbox_items`: documents that wait for upload, or were uploaded lately.
// A row is pending while `synced` is false and `attempts` is below 5.

#include "data/local/column_value.h"
#include "data/local/table.h"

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

    // Compares every member, so a row without lastError differs from one whose lastError is an
    // empty text.
    bool operator==(const OutboxItem &) const = default;
    QString toString() const; // "OutboxItem(clientUuid: ..., ...)"
    boost::json::object toJson() const;
};

// Declared early because the companion takes the table as a template argument while the table
// names the companion.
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
};

struct OutboxItems : Table<OutboxItems>
{
    using Row = OutboxItem;
    using Builder = OutboxItemsCompanion;
    static constexpr TableNames names{"outbox_items", "OutboxItems", "OutboxItem", "client_uuid"};
    static auto columns()
    {
        using R = OutboxItem;
        using B = OutboxItemsCompanion;
        // After the type come whether NULL is allowed, the default expression and an extra
        // constraint. strftime gives text, so created_at casts it to an integer: one minute past
        // the epoch in UTC is stored as 60.
        return std::tuple{
            column({QStringLiteral("client_uuid"), QStringLiteral("clientUuid"), SqlType::Text},
                   &R::clientUuid, &B::clientUuid),
            column({QStringLiteral("entity"), QStringLiteral("entity"), SqlType::Text}, &R::entity,
                   &B::entity),
            column({QStringLiteral("payload_json"), QStringLiteral("payloadJson"), SqlType::Text},
                   &R::payloadJson, &B::payloadJson),
            column({QStringLiteral("created_at"), QStringLiteral("createdAt"), SqlType::DateTime, false,
                    QStringLiteral("(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))")},
                   &R::createdAt, &B::createdAt),
            column({QStringLiteral("synced"), QStringLiteral("synced"), SqlType::Boolean, false,
                    QStringLiteral("0"), QStringLiteral("CHECK (\"synced\" IN (0, 1))")},
                   &R::synced, &B::synced),
            column({QStringLiteral("attempts"), QStringLiteral("attempts"), SqlType::Integer, false,
                    QStringLiteral("0")},
                   &R::attempts, &B::attempts),
            column({QStringLiteral("last_error"), QStringLiteral("lastError"), SqlType::Text, true},
                   &R::lastError, &B::lastError)};
    }
};

inline QString OutboxItem::toString() const
{
    return OutboxItems::text(*this);
}

inline boost::json::object OutboxItem::toJson() const
{
    return OutboxItems::json(*this);
}

inline OutboxItemsCompanion OutboxItemsCompanion::insert(QString clientUuid, QString entity,
                                                         QString payloadJson)
{
    OutboxItemsCompanion c;
    // Assigning a value marks its column as given; created_at, synced, attempts and last_error
    // stay unset here.
    c.clientUuid = std::move(clientUuid);
    c.entity = std::move(entity);
    c.payloadJson = std::move(payloadJson);
    return c;
}

} // namespace tandivo::db
