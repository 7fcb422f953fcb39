#pragma once

// What the set-up dialogs send: each draft writes the whole body of its
// create or update. A removal is never a deletion: it sends {"active": false}.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo::hotel {

struct RoomTypeDraft
{
    QString name; // trimmed, never empty
    double baseRate = 0;
    int capacity = 2;
    QString amenities;               // trimmed
    std::optional<QString> imageUrl; // none: no photo (sent as null)

    json::bj::object toJson() const;
};

struct RoomDraft
{
    QString number; // trimmed, never empty
    QString roomTypeId;
    std::optional<QString> floor; // none when left empty

    json::bj::object toJson() const;
};

struct ChannelDraft
{
    QString name;
    QString roomTypeId;
    std::optional<QString> icalUrl; // none: export only

    json::bj::object toJson() const;
};

// The lock vendor's credentials, sent once to the service, which keeps the
// client secret and signs in with the password once. Never kept here.
struct LockConnection
{
    QString clientId;
    QString clientSecret;
    QString username;
    QString password;                      // exactly as typed (blanks count)
    QString region = QStringLiteral("eu"); // "eu" or "global"

    // All four filled (the first three after trimming).
    bool complete() const;
    json::bj::object toJson() const;
};

// The body of a soft removal.
json::bj::object deactivation();

} // namespace tandivo::hotel
