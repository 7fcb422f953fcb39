/*
 * Picks the home screen's view, testing the user's position before the business type, so a hotel's
 * cleaner gets housekeeping.
 */
#include "features/home/home_view.h"

#include "services/session/session_user.h"
#include "services/settings/business_settings.h"

namespace tandivo::home {

HomeView homeView(const SessionUser &user, const BusinessSettings &settings)
{
    if (user.isCleaner())
        return HomeView::housekeeping;
    if (settings.isHotel())
        return HomeView::hotelHome;
    return HomeView::tiles;
}

} // namespace tandivo::home
