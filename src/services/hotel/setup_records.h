#pragma once

// The hotel's set-up as the service sends it: room types with their rates,
// rooms with their type and door lock, channel calendars, the door-lock
// integration's status and the locks on its account. Read leniently: an odd
// member reads as missing, never failing the list it is in.

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo::hotel {

struct RoomTypeRecord
{
    QString id;
    QString name;
    double baseRate = 0;             // numbers or numeric text; 0 when neither
    bool baseRateRead = true;        // false when "baseRate" was neither
    std::optional<QString> capacity; // as sent; none when missing
    QString roomCount;               // as sent; "0" when missing
    QString amenities;
    QString imageUrl; // "" when none

    static RoomTypeRecord fromJson(const json::bj::object &o);
};

struct RoomRecord
{
    QString id;
    QString number;
    QString roomTypeId;            // "" without a type
    QString roomTypeName;          // "" without a type
    QString floor;                 // "" when missing
    std::optional<QString> lockId; // the text of the door's lock; none without one
    QString lockName;

    static RoomRecord fromJson(const json::bj::object &o);
};

struct ChannelRecord
{
    QString id;
    QString name;
    QString roomTypeId;
    QString roomTypeName;
    QString icalUrl;                   // "" for an export-only channel
    std::optional<QString> lastSyncAt; // as sent; none before the first sync
    QString lastSyncNote;

    bool imports() const { return !icalUrl.isEmpty(); }

    static ChannelRecord fromJson(const json::bj::object &o);
};

struct LockStatus
{
    bool connected = false; // only for the JSON true
    QString username;
    QString region = QStringLiteral("eu");
    QString lastError; // "" when none

    static LockStatus fromJson(const json::bj::object &o);
};

// A lock on the integration's account.
struct DoorLock
{
    QString id;             // its "lockId" as text
    json::bj::value sentId; // as the list gives it, sent back unchanged
    QString name;

    static DoorLock fromJson(const json::bj::object &o);
};

// What a channel sync did.
struct SyncCounts
{
    QString imported;
    QString updated;
    QString cancelled;
};

} // namespace tandivo::hotel
