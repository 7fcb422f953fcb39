#pragma once

// How an order's status shows: its row label, colour and glyph; and the
// period texts of a row and of the order sheet.

#include "services/rentals/rental_order.h"
#include "shared/icons.h"
#include "shared/ui/theme.h"

#include <QString>

namespace tandivo::rentals {

struct StatusLook
{
    QString label;
    ui::ColorRole colour;
    Glyph glyph;
};

// "OVERDUE" in red whatever the status when overdue; a status the screen
// does not know shows its own code in grey.
StatusLook statusLook(const QString &status, bool overdue);

// "05 Mar → 07 Mar"; empty when either date is missing or unreadable. Each
// date is the local day of the sent instant: a rental booked for 27 Mar in
// Berlin (sent as 26 Mar 23:00 UTC) reads 27 Mar.
QString rowPeriod(const RentalOrder &order);
// "Pickup 05 Mar 2026   ·   Return 07 Mar 2026"; "—" for a missing date.
QString sheetPeriod(const RentalOrder &order);
// "Ama" or "Walk-in".
QString customerText(const RentalOrder &order);

} // namespace tandivo::rentals
