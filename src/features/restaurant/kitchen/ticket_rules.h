#pragma once

// How the kitchen display reads a ticket: its age in whole minutes, its
// colour (blue once ready, else green, orange from 8 minutes, red from 15),
// the one step its button takes (Start, Ready, Served) and its texts.

#include "services/restaurant/kitchen_order.h"
#include "shared/ui/theme.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tandivo::restaurant {

// Whole minutes from `createdAt` to `now`, the rest dropped; 0 when it is
// missing, does not read as an ISO date-time, or lies ahead of now. A time
// with a zone is that instant; one without is local time.
int minutesSince(const std::optional<QString> &createdAt, const QDateTime &now);

enum class TicketTone { fresh, waiting, late, ready };

TicketTone ticketTone(const QString &status, int minutes);
ui::ColorRole toneRole(TicketTone tone);

// What the card's button does: its label, the status it sends, its colour.
struct TicketStep
{
    QString label;
    QString nextStatus;
    ui::ColorRole colour;
};
// "SENT": Start; "PREPARING": Ready; anything else (READY, none, unknown): Served.
TicketStep nextStep(const QString &status);

// "Dine-in", "Dine-in · Table 5" or "Take-away", then the station, joined by "  ·  ".
QString serviceLine(const KitchenOrder &ticket);
// "2 × Jollof"; a whole quantity without decimals, any other in its shortest form.
QString itemLine(const KitchenOrderItem &item);
// "Kitchen Display  ·  3 active".
QString boardTitle(qsizetype tickets);

inline const QString servedStatus = QStringLiteral("SERVED");

} // namespace tandivo::restaurant
