#pragma once

// What the home screen offers a user: the hotel screens in its place, or the
// module tiles their role, owner flag and business type allow, in order.

#include "shared/icons.h"
#include "shared/navigation/module.h"

#include <QList>
#include <QString>

namespace tandivo {
struct BusinessSettings;
struct SessionUser;
} // namespace tandivo

namespace tandivo::home {

struct HomeTile
{
    Module module;
    QString title;
    Glyph glyph;
};

enum class HomeView {
    housekeeping, // a user whose position is "Cleaner": the housekeeping-only hotel screen
    hotelHome,    // a hotel business: its own home screen
    tiles,
};

HomeView homeView(const SessionUser &user, const BusinessSettings &settings);
QList<HomeTile> homeTiles(const SessionUser &user, const BusinessSettings &settings);

} // namespace tandivo::home
