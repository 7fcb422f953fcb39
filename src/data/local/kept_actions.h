#pragma once

// `kept_actions`: the confirmed actions that move money or stock and went
// straight to the service (an expense, a shift's closing, a hotel payment
// ...), each written down before it left and taken away once the service
// answered it. A row still here was sent and got no answer, or never left:
// it goes out again under its own client UUID, whose repeat the service
// answers as done. The outbox keeps the documents the till uploads in
// batches; this table the requests sent one by one.

#include "data/local/column_value.h"
#include "data/local/table.h"

#include <boost/json/object.hpp>

#include <optional>

namespace tandivo::db {

struct KeptAction
{
    QString clientUuid;
    QString kind;                  // "expense", "hotel_payment", ...
    QString method;                // "POST", "PUT" or "DELETE"
    QString path;                  // as sent, starting with "/"
    QString body;                  // the JSON text sent, "clientUuid" included
    QString subject;               // the record it acts on (a booking, a month's pay run); "" when none
    std::optional<QString> amount; // the money it moves, plain decimal, for what the user is told
    QString userId;      // who confirmed it; "" when not known (an attempt kept by an older version)
    QDateTime createdAt; // set by SQLite on insert, whole seconds
    std::optional<QString> damaged; // why it cannot be sent; none while it can

    bool operator==(const KeptAction &) const = default;
    QString toString() const;
    boost::json::object toJson() const;
};

struct KeptActions;

struct KeptActionsCompanion : CompanionOps<KeptActions, KeptActionsCompanion>
{
    ColumnValue<QString> clientUuid;
    ColumnValue<QString> kind;
    ColumnValue<QString> method;
    ColumnValue<QString> path;
    ColumnValue<QString> body;
    ColumnValue<QString> subject;
    ColumnValue<QString> amount;
    ColumnValue<QString> userId;
    ColumnValue<QDateTime> createdAt;
    ColumnValue<QString> damaged;
};

struct KeptActions : Table<KeptActions>
{
    using Row = KeptAction;
    using Builder = KeptActionsCompanion;
    static constexpr TableNames names{"kept_actions", "KeptActions", "KeptAction", "client_uuid"};
    static auto columns()
    {
        using R = KeptAction;
        using B = KeptActionsCompanion;
        return std::tuple{
            column({QStringLiteral("client_uuid"), QStringLiteral("clientUuid"), SqlType::Text},
                   &R::clientUuid, &B::clientUuid),
            column({QStringLiteral("kind"), QStringLiteral("kind"), SqlType::Text}, &R::kind, &B::kind),
            column({QStringLiteral("method"), QStringLiteral("method"), SqlType::Text}, &R::method,
                   &B::method),
            column({QStringLiteral("path"), QStringLiteral("path"), SqlType::Text}, &R::path, &B::path),
            column({QStringLiteral("body"), QStringLiteral("body"), SqlType::Text}, &R::body, &B::body),
            column({QStringLiteral("subject"), QStringLiteral("subject"), SqlType::Text, false,
                    QStringLiteral("''")},
                   &R::subject, &B::subject),
            column({QStringLiteral("amount"), QStringLiteral("amount"), SqlType::Text, true}, &R::amount,
                   &B::amount),
            column({QStringLiteral("user_id"), QStringLiteral("userId"), SqlType::Text, false,
                    QStringLiteral("''")},
                   &R::userId, &B::userId),
            column({QStringLiteral("created_at"), QStringLiteral("createdAt"), SqlType::DateTime, false,
                    QStringLiteral("(CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER))")},
                   &R::createdAt, &B::createdAt),
            column({QStringLiteral("damaged"), QStringLiteral("damaged"), SqlType::Text, true}, &R::damaged,
                   &B::damaged)};
    }
};

inline QString KeptAction::toString() const
{
    return KeptActions::text(*this);
}

inline boost::json::object KeptAction::toJson() const
{
    return KeptActions::json(*this);
}

} // namespace tandivo::db
