/*
 * Turns hotel records into the strings and lock choices the set-up shows. The functions keep no
 * state and work only from their arguments, so the same records give the same text in a given
 * language. Amounts go through rate(), which leaves the format to hotelMoney().
 */
#include "features/hotel/setup/setup_text.h"

#include "services/hotel/hotel_money.h"

#include <QCoreApplication>

namespace tandivo::hotel::setup_text {

namespace {

// These are free functions without a class's tr(), so the translation context is named here.
// Strings filed under another context would not be found and would show untranslated.
QString tr(const char *text)
{
    return QCoreApplication::translate("HotelManager", text);
}

} // namespace

QString rate(const QString &currency, double amount)
{
    return hotelMoney(currency, amount);
}

QString roomTypeLine(const RoomTypeRecord &type, const QString &currency)
{
    // One arg() call fills all the places in a single pass, so a percent sign in a value is not
    // taken for a place marker. A type without a capacity reads "sleeps —".
    return tr("%1 / night • sleeps %2 • %3 room(s)")
        .arg(rate(currency, type.baseRate), type.capacity.value_or(QStringLiteral("—")), type.roomCount);
}

QString roomLine(const RoomRecord &room)
{
    if (room.floor.isEmpty())
        return room.roomTypeName;
    return room.roomTypeName + QStringLiteral(" • ") + room.floor;
}

QString channelTitle(const ChannelRecord &channel)
{
    return channel.name + QStringLiteral(" — ") + channel.roomTypeName;
}

QString channelLine(const ChannelRecord &channel)
{
    if (channel.lastSyncAt) {
        // The first 16 characters of an ISO time are the date (10), the "T" and hours with minutes
        // (5); seconds and zone are cut off. The "T" then becomes a space. Text without a "T" is
        // shown as it is, cut to 16.
        QString at = channel.lastSyncAt->left(16);
        const qsizetype t = at.indexOf(u'T');
        if (t >= 0)
            at[t] = u' ';
        return tr("Last sync: %1").arg(at) + u'\n' + channel.lastSyncNote;
    }
    if (!channel.imports())
        return tr("No import link set — export only");
    return tr("Never synced");
}

QString syncMessage(const QString &channelName, const SyncCounts &counts)
{
    return tr("%1: imported %2, updated %3, released %4.")
        .arg(channelName, counts.imported, counts.updated, counts.cancelled);
}

QString lockAccount(const LockStatus &status)
{
    return tr("Account: %1  •  Region: %2").arg(status.username, status.region.toUpper());
}

QList<LockChoice> lockChoices(const RoomRecord &room, const QList<DoorLock> &locks)
{
    QList<LockChoice> choices{{QString(), tr("No lock"), std::nullopt}};
    bool listed = false;
    for (const DoorLock &lock : locks) {
        choices.append({lock.id, lock.name, lock});
        listed = listed || (room.lockId && lock.id == *room.lockId);
    }
    // Without this entry a lock missing from the list could not be shown as the room's current
    // choice. For a lockId of "7" and a list holding only "3", the choices are "No lock", lock 3
    // and then "Lock 7", or the name stored with the room if it has one.
    if (room.lockId && !listed) {
        DoorLock kept;
        kept.id = *room.lockId;
        kept.sentId = json::toJsonString(*room.lockId);
        kept.name = room.lockName.isEmpty() ? tr("Lock %1").arg(*room.lockId) : room.lockName;
        choices.append({kept.id, kept.name, kept});
    }
    return choices;
}

std::optional<QString> otherDoorWith(const QString &lockId, const RoomRecord &room,
                                     const QList<RoomRecord> &rooms)
{
    for (const RoomRecord &other : rooms)
        if (other.id != room.id && other.lockId == lockId)
            return other.number;
    return std::nullopt;
}

} // namespace tandivo::hotel::setup_text
