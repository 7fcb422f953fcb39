/*
 * Moves outbox rows between the record, the companion and SQL by position. values(), fromValues(),
 * cells() and info() all use the same order of seven columns, from client_uuid to last_error, so a
 * new column must take the same place in all four or values land in the wrong column. The text and
 * JSON forms are built from values() and the table description.
 */
#include "data/local/outbox_items.h"

namespace tandivo::db {

QVariantList OutboxItem::values() const
{
    return {clientUuid,
            entity,
            payloadJson,
            createdAt,
            synced,
            attempts,
            lastError ? QVariant(*lastError) : QVariant()};
}

OutboxItem OutboxItem::fromValues(const QVariantList &v)
{
    OutboxItem r;
    r.clientUuid = v.value(0).toString();
    r.entity = v.value(1).toString();
    r.payloadJson = v.value(2).toString();
    r.createdAt = v.value(3).toDateTime();
    r.synced = v.value(4).toBool();
    r.attempts = v.value(5).toLongLong();
    // Also true for a list without a seventh value, so lastError then stays unset.
    if (!v.value(6).isNull())
        r.lastError = v.value(6).toString();
    return r;
}

QString OutboxItem::toString() const
{
    return OutboxItems::info().recordText(values());
}

boost::json::object OutboxItem::toJson() const
{
    return OutboxItems::info().recordJson(values());
}

OutboxItemsCompanion OutboxItemsCompanion::insert(QString clientUuid, QString entity, QString payloadJson)
{
    // The other four columns stay unset; the table gives created_at the current second, synced and
    // attempts 0, and lets last_error be NULL.
    OutboxItemsCompanion c;
    c.clientUuid = std::move(clientUuid);
    c.entity = std::move(entity);
    c.payloadJson = std::move(payloadJson);
    return c;
}

QList<Cell> OutboxItemsCompanion::cells() const
{
    return {clientUuid.cell(), entity.cell(),   payloadJson.cell(), createdAt.cell(),
            synced.cell(),     attempts.cell(), lastError.cell()};
}

const TableInfo &OutboxItems::info()
{
    // strftime returns text, so the default casts it to store created_at as integer seconds. The
    // CHECK makes SQLite refuse any `synced` number but 0 and 1.
    static const TableInfo t{
        QStringLiteral("outbox_items"),
        QStringLiteral("OutboxItems"),
        QStringLiteral("OutboxItem"),
        {
            {QStringLiteral("client_uuid"), QStringLiteral("clientUuid"), SqlType::Text},
            {QStringLiteral("entity"), QStringLiteral("entity"), SqlType::Text},
            {QStringLiteral("payload_json"), QStringLiteral("payloadJson"), SqlType::Text},
            {QStringLiteral("created_at"), QStringLiteral("createdAt"), SqlType::DateTime, false,
             QStringLiteral("(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))")},
            {QStringLiteral("synced"), QStringLiteral("synced"), SqlType::Boolean, false, QStringLiteral("0"),
             QStringLiteral("CHECK (\"synced\" IN (0, 1))")},
            {QStringLiteral("attempts"), QStringLiteral("attempts"), SqlType::Integer, false,
             QStringLiteral("0")},
            {QStringLiteral("last_error"), QStringLiteral("lastError"), SqlType::Text, true},
        },
        QStringLiteral("client_uuid")};
    return t;
}

} // namespace tandivo::db
