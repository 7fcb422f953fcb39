/*
 * Maps a room's housekeeping status to its place in the list, its look, its row buttons and its
 * sheet rows. These are functions of the status or room passed in and keep no state, so the list's
 * model and delegate and the room sheet can call them in whatever order they like. They offer
 * changes but send none.
 */
#include "features/hotel/housekeeping/housekeeping_rules.h"

#include <QCoreApplication>

#include <algorithm>

namespace tandivo::hotel {

namespace {

QString ruleText(const char *source)
{
    return QCoreApplication::translate("tandivo::hotel", source);
}

} // namespace

int housekeepingRank(const QString &status)
{
    if (status == housekeeping::dirty)
        return 0;
    if (status == housekeeping::outOfOrder)
        return 1;
    if (status == housekeeping::clean)
        return 2;
    return 3;
}

// Works on its own copy, so the caller's list keeps its order. The sort must be stable: clean A,
// dirty B, clean C becomes B, A, C, with A still before C.
QList<HotelRoom> inHousekeepingOrder(QList<HotelRoom> rooms)
{
    std::stable_sort(rooms.begin(), rooms.end(), [](const HotelRoom &a, const HotelRoom &b) {
        return housekeepingRank(a.housekeeping) < housekeepingRank(b.housekeeping);
    });
    return rooms;
}

StatusLook housekeepingLook(const QString &status)
{
    if (status == housekeeping::dirty)
        return {Glyph::cleaningServices, ui::ColorRole::occupied};
    if (status == housekeeping::inspected)
        return {Glyph::verified, ui::ColorRole::success};
    if (status == housekeeping::outOfOrder)
        return {Glyph::build, ui::ColorRole::roomOutOfOrder};
    // Clean rooms and unknown statuses share this look, although housekeepingRank() puts the
    // unknown ones with the inspected.
    return {Glyph::checkCircle, ui::ColorRole::success};
}

// Buttons are listed from left to right as the row shows them. A room out of order gets none, so
// its way back is the room sheet; inspected and unknown statuses both end at "Dirty".
QList<HousekeepingButton> housekeepingButtons(const QString &status)
{
    const HousekeepingButton clean{ruleText("Clean"), housekeeping::clean, true};
    const HousekeepingButton inspect{ruleText("Inspect"), housekeeping::inspected, false};
    const HousekeepingButton dirty{ruleText("Dirty"), housekeeping::dirty, false};
    if (status == housekeeping::dirty)
        return {clean};
    if (status == housekeeping::clean)
        return {inspect, dirty};
    if (status == housekeeping::outOfOrder)
        return {};
    return {dirty};
}

QString roomTitle(const HotelRoom &room)
{
    return ruleText("Room %1 — %2").arg(room.number, room.roomTypeName);
}

QString housekeepingSubtitle(const HotelRoom &room)
{
    // Made from the raw status, so this part is not translated, while the occupied suffix is.
    QString text = room.housekeeping.toLower().replace(QLatin1Char('_'), QLatin1Char(' '));
    if (room.isOccupied())
        text += ruleText(" • occupied");
    return text;
}

QList<SheetRow> roomSheetRows(const QString &status)
{
    QList<SheetRow> rows{
        {QStringLiteral("markClean"), ruleText("Mark clean"), housekeeping::clean, Glyph::checkCircle,
         ui::ColorRole::success},
        {QStringLiteral("markDirty"), ruleText("Mark needs cleaning"), housekeeping::dirty, Glyph::cleaningServices,
         ui::ColorRole::occupied},
    };
    // "Back in service" sets the same status as "Mark clean"; its own object name and label tell
    // the two apart. The last row is thus a switch between entering and leaving out of order.
    if (status == housekeeping::outOfOrder)
        rows.append({QStringLiteral("backInService"), ruleText("Back in service"), housekeeping::clean, Glyph::build,
                     ui::ColorRole::roomOutOfOrder});
    else
        rows.append({QStringLiteral("outOfOrder"), ruleText("Out of order"), housekeeping::outOfOrder, Glyph::build,
                     ui::ColorRole::roomOutOfOrder});
    return rows;
}

} // namespace tandivo::hotel
