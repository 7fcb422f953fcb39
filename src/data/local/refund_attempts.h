#pragma once

// `refund_attempts`: refunds the cashier confirmed whose outcome is not known
// yet (the answer never came, or the till stopped on the way), each with the
// exact body it was sent with. A row is settled - retried under its client
// UUID, or taken away once the service answered - before its invoice is
// refunded again, so a lost answer never pays the money back twice.

#include "data/local/column_value.h"
#include "data/local/table.h"

namespace tandivo::db {

struct RefundAttemptRow
{
    QString clientUuid;
    QString invoiceId;
    QString body; // the JSON text posted
    QDateTime createdAt; // whole seconds

    bool operator==(const RefundAttemptRow &) const = default;
    QString toString() const;
    boost::json::object toJson() const;
};

struct RefundAttempts;

struct RefundAttemptsCompanion : CompanionOps<RefundAttempts, RefundAttemptsCompanion>
{
    ColumnValue<QString> clientUuid;
    ColumnValue<QString> invoiceId;
    ColumnValue<QString> body;
    ColumnValue<QDateTime> createdAt;

    static RefundAttemptsCompanion insert(QString clientUuid, QString invoiceId, QString body,
                                          QDateTime createdAt);
};

struct RefundAttempts : Table<RefundAttempts>
{
    using Row = RefundAttemptRow;
    using Builder = RefundAttemptsCompanion;
    static constexpr TableNames names{"refund_attempts", "RefundAttempts", "RefundAttemptRow", "client_uuid"};
    static auto columns()
    {
        using R = RefundAttemptRow;
        using B = RefundAttemptsCompanion;
        return std::tuple{
            column({QStringLiteral("client_uuid"), QStringLiteral("clientUuid"), SqlType::Text}, &R::clientUuid,
                   &B::clientUuid),
            column({QStringLiteral("invoice_id"), QStringLiteral("invoiceId"), SqlType::Text}, &R::invoiceId,
                   &B::invoiceId),
            column({QStringLiteral("body"), QStringLiteral("body"), SqlType::Text}, &R::body, &B::body),
            column({QStringLiteral("created_at"), QStringLiteral("createdAt"), SqlType::DateTime}, &R::createdAt,
                   &B::createdAt)};
    }
};

inline QString RefundAttemptRow::toString() const
{
    return RefundAttempts::text(*this);
}

inline boost::json::object RefundAttemptRow::toJson() const
{
    return RefundAttempts::json(*this);
}

inline RefundAttemptsCompanion RefundAttemptsCompanion::insert(QString clientUuid, QString invoiceId,
                                                               QString body, QDateTime createdAt)
{
    RefundAttemptsCompanion c;
    c.clientUuid = std::move(clientUuid);
    c.invoiceId = std::move(invoiceId);
    c.body = std::move(body);
    c.createdAt = std::move(createdAt);
    return c;
}

} // namespace tandivo::db
