/*
 * Decides what a ticket's status, age and service say on its card: the tone, the next step and the
 * text lines. The functions keep no state, so the delegate and the screen can both call them and
 * get the same answer.
 */
#include "features/restaurant/kitchen/ticket_rules.h"

#include "core/format.h"
#include "core/iso_time.h"

#include <QObject>
#include <QStringList>

namespace tandivo::restaurant {

int minutesSince(const std::optional<QString> &createdAt, const QDateTime &now)
{
    if (!createdAt)
        return 0;
    const std::optional<IsoTime> at = readIsoTime(*createdAt);
    if (!at)
        return 0;
    const qint64 ms = toDateTime(*at).msecsTo(now);
    // Whole minutes, rounded down: 7 min 59 s is 7. A missing or unreadable time, or one ahead of
    // the clock, counts as 0.
    return ms > 0 ? int(ms / 60000) : 0;
}

TicketTone ticketTone(const QString &status, int minutes)
{
    // Asked before the age, so a ready ticket never turns late. For the others 7 minutes is fresh,
    // 8 to 14 waiting and 15 late.
    if (status == u"READY")
        return TicketTone::ready;
    if (minutes >= 15)
        return TicketTone::late;
    if (minutes >= 8)
        return TicketTone::waiting;
    return TicketTone::fresh;
}

ui::ColorRole toneRole(TicketTone tone)
{
    switch (tone) {
    case TicketTone::fresh:
        return ui::ColorRole::success;
    case TicketTone::waiting:
        return ui::ColorRole::occupied;
    case TicketTone::late:
        return ui::ColorRole::error;
    case TicketTone::ready:
        return ui::ColorRole::info;
    }
    return ui::ColorRole::success;
}

TicketStep nextStep(const QString &status)
{
    if (status == u"SENT")
        return {QObject::tr("Start"), QStringLiteral("PREPARING"), ui::ColorRole::occupied};
    if (status == u"PREPARING")
        return {QObject::tr("Ready"), QStringLiteral("READY"), ui::ColorRole::info};
    // READY and any status not named above end here; TicketModel::setStatus() then takes the
    // ticket off the board.
    return {QObject::tr("Served"), servedStatus, ui::ColorRole::success};
}

QString serviceLine(const KitchenOrder &ticket)
{
    const QString dot = QStringLiteral("  ·  ");
    QString service;
    if (ticket.serviceType == u"DINE_IN") {
        service = QObject::tr("Dine-in");
        if (ticket.tableName)
            service += QObject::tr(" · Table %1").arg(*ticket.tableName);
    } else {
        // Any service type but DINE_IN reads as take-away, and its table name is not shown.
        service = QObject::tr("Take-away");
    }
    if (ticket.stationName)
        service += dot + *ticket.stationName;
    return service;
}

QString itemLine(const KitchenOrderItem &item)
{
    return format::shortestDecimal(item.quantity) + QStringLiteral(" × ") + item.name;
}

QString boardTitle(qsizetype tickets)
{
    return QObject::tr("Kitchen Display  ·  %1 active").arg(tickets);
}

} // namespace tandivo::restaurant
