#pragma once

// The hotel home's tiles, by role and owner flag: every user sees the till
// ("Restaurant & Bar"), guests, sales, supplies and settings; managers and
// administrators also accounting, payroll and the hotel's reports; owners
// the cash book. A hidden tile leaves no gap.

#include "shared/icons.h"
#include "shared/navigation/module.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo {
struct SessionUser;
}

namespace tandivo::hotel {

struct HotelTile
{
    QString objectName;
    QString title;
    Glyph glyph;
    QColor colour; // from the theme
    // The module it opens; none: the hotel's reports.
    std::optional<Module> module;
};

QList<HotelTile> hotelTiles(const SessionUser &user);

} // namespace tandivo::hotel
