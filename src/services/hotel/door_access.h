#pragma once

// The door lock as the front desk sees it. A door result is the "door" of a
// check-in answer or the whole answer of an issue-access request; door
// events are the unlock records of a room's lock
// (GET "/hotel/rooms/{id}/records"). Door PINs are made by the service: the
// client only shows them, never logs or keeps them.

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::hotel {

struct DoorResult
{
    bool issued = false;
    std::optional<QString> skipped;  // why the service did not issue
    std::optional<QString> passcode; // the PIN as text
    std::optional<QString> ekeyId;   // a smartphone key was sent
    std::optional<QString> error;    // the lock service's failure

    // None for a missing or null "door" (or an answer that is no object).
    static std::optional<DoorResult> fromJson(const json::bj::value *v);
};

// What the desk does with a door result.
enum class DoorShow {
    nothing,
    access,      // the dialog with the PIN and/or the smartphone-key line
    failed,      // "Checked in, but the door code failed: ..." for 6 seconds
    skippedNote, // an issue that was skipped: its reason in the ordinary snack bar
};
// After a check-in: a skipped result shows nothing, even with an error.
DoorShow afterCheckIn(const std::optional<DoorResult> &door);
// After issuing access on request: the same, except that a skipped issue
// says why (else no one could tell that no PIN was made).
DoorShow afterIssue(const DoorResult &door);

struct DoorEvent
{
    bool succeeded = true;
    int recordType = -1;
    QString username; // "" when missing
    std::optional<qint64> lockDateMs;

    // "App", "Passcode", "IC card", "Fingerprint", "Gateway" or "Opened".
    QString how() const;
    // Local "5/3 09:07"; "" without a readable date.
    QString when() const;

    static DoorEvent fromJson(const json::bj::object &o);
};

struct DoorEvents
{
    bool lockMapped = false;
    QList<DoorEvent> records; // in the service's order

    static DoorEvents fromJson(const json::bj::value &answer);
};

} // namespace tandivo::hotel
