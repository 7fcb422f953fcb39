#pragma once

// The words and choices of the hotel set-up, worked out from the records:
// the rows' lines, the channels' sync lines, the lock card and the choice of
// a lock for a room's door.

#include "services/hotel/setup_records.h"

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::hotel::setup_text {

// "GHS 350.00" in a business whose currency is GHS: the set-up writes its
// amounts as the front desk does.
QString rate(const QString &currency, double amount);
// "GHS 350.00 / night • sleeps 2 • 4 room(s)".
QString roomTypeLine(const RoomTypeRecord &type, const QString &currency);
// "Deluxe • 1st Floor"; the type alone without a floor.
QString roomLine(const RoomRecord &room);
// "Booking.com — Deluxe".
QString channelTitle(const ChannelRecord &channel);
// The last sync and its note, else whether it imports at all.
QString channelLine(const ChannelRecord &channel);
// "Harbour: imported 3, updated 0, released 1."
QString syncMessage(const QString &channelName, const SyncCounts &counts);
// "Account: frontdesk  •  Region: EU".
QString lockAccount(const LockStatus &status);

struct LockChoice
{
    QString value; // "" for no lock
    QString label;
    std::optional<DoorLock> lock; // none for "No lock"
};
// "No lock", each listed lock, and the room's own lock when the list no
// longer has it.
QList<LockChoice> lockChoices(const RoomRecord &room, const QList<DoorLock> &locks);
// The number of another room whose door has that lock; none when no other has it.
std::optional<QString> otherDoorWith(const QString &lockId, const RoomRecord &room,
                                     const QList<RoomRecord> &rooms);

} // namespace tandivo::hotel::setup_text
