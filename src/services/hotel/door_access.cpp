/*
 * Reads the lock answers and decides what the desk shows for them. A door result goes from
 * DoorResult::fromJson to afterCheckIn or afterIssue, which reduce it to one DoorShow. Unlock
 * records take a separate way through DoorEvents::fromJson, and how() and when() turn each into
 * display text.
 */
#include "services/hotel/door_access.h"

#include "services/hotel/hotel_json.h"

#include "core/json_convert.h"

#include <QDateTime>
#include <QObject>

#include <cmath>

namespace tandivo::hotel {

namespace {

// An integer read from its text (1, "1"); none when it does not read as one.
std::optional<qint64> integerOf(const json::bj::object &o, std::string_view key)
{
    const json::bj::value *v = json::member(o, key);
    if (v && v->is_double()) {
        // A double counts only when whole and below 9e15 in size, where doubles still hold each
        // integer exactly: 3.0 gives 3, 3.5 gives none. Other kinds go through their text below.
        const double d = v->get_double();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15)
            return qint64(d);
        return std::nullopt;
    }
    const std::optional<QString> text = sentTextOf(o, key);
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 n = text->trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

std::optional<DoorResult> DoorResult::fromJson(const json::bj::value *v)
{
    const json::bj::object *o = v ? v->if_object() : nullptr;
    if (!o)
        return std::nullopt;
    DoorResult r;
    const json::bj::value *issued = json::member(*o, "issued");
    // Only a JSON true counts; the text "true" or the number 1 reads as not issued.
    r.issued = issued && issued->is_bool() && issued->get_bool();
    r.skipped = sentTextOf(*o, "skipped");
    r.passcode = sentTextOf(*o, "passcode");
    r.ekeyId = sentTextOf(*o, "ekeyId");
    r.error = sentTextOf(*o, "error");
    return r;
}

DoorShow afterCheckIn(const std::optional<DoorResult> &door)
{
    // The skip is tested first, so it also silences an error sent with it. An issued result with
    // neither PIN nor key falls through to its error, if there is one.
    if (!door || (!door->issued && door->skipped))
        return DoorShow::nothing;
    if (door->issued && (door->passcode || door->ekeyId))
        return DoorShow::access;
    return door->error ? DoorShow::failed : DoorShow::nothing;
}

DoorShow afterIssue(const DoorResult &door)
{
    if (!door.issued && door.skipped && !door.passcode && !door.ekeyId)
        return DoorShow::skippedNote;
    // A PIN or key in this answer counts even if "issued" is not true. Setting the flag on a copy
    // gets past the skip test in afterCheckIn, so a skipped result with passcode "1234" still
    // gives access.
    DoorResult asIssued = door;
    asIssued.issued = true;
    return afterCheckIn(asIssued);
}

QString DoorEvent::how() const
{
    switch (recordType) {
    case 1:
    case 4:
        return QObject::tr("App");
    case 3:
    case 7:
        return QObject::tr("Passcode");
    case 5:
    case 8:
        return QObject::tr("IC card");
    case 6:
    case 9:
        return QObject::tr("Fingerprint");
    case 11:
        return QObject::tr("Gateway");
    // Also takes the -1 that fromJson stores for a missing or unreadable type.
    default:
        return QObject::tr("Opened");
    }
}

QString DoorEvent::when() const
{
    if (!lockDateMs)
        return QString();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(*lockDateMs).toLocalTime();
    return QStringLiteral("%1/%2 %3")
        .arg(at.date().day())
        .arg(at.date().month())
        .arg(at.time().toString(QStringLiteral("HH:mm")));
}

DoorEvent DoorEvent::fromJson(const json::bj::object &o)
{
    DoorEvent e;
    // A missing or unreadable "success" counts as 1, so a record is shown as failed only when it
    // holds another integer, such as 0.
    e.succeeded = integerOf(o, "success").value_or(1) == 1;
    e.recordType = int(integerOf(o, "recordType").value_or(-1));
    e.username = sentTextOf(o, "username").value_or(QString());
    e.lockDateMs = integerOf(o, "lockDate");
    return e;
}

DoorEvents DoorEvents::fromJson(const json::bj::value &answer)
{
    const json::bj::object *o = answer.if_object();
    // Thrown rather than read as an empty list, which would look like a lock without records.
    if (!o)
        throw json::FormatError("The door events are not an object.");
    DoorEvents events;
    events.lockMapped = sentTextOf(*o, "lockId").has_value();
    if (const json::bj::value *records = json::member(*o, "records"); records && records->is_array())
        for (const json::bj::value &r : records->get_array())
            if (const json::bj::object *record = r.if_object())
                events.records.append(DoorEvent::fromJson(*record));
    return events;
}

} // namespace tandivo::hotel
