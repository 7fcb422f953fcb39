// The desk's actions on one booking: the booking sheet, check-in and
// check-out. Their screens come with the front desk's next part; until then
// the desk says so.
#include "features/hotel/desk/desk_actions.h"

#include "features/hotel/desk/hotel_screen.h"

#include "shared/placeholder_page.h"
#include "shared/snack_bar.h"

#include <QCoreApplication>

namespace tandivo::hotel {

namespace {

void notYet(HotelScreen &screen, const char *what)
{
    SnackBar::show(&screen, PlaceholderPage::notBuiltTitle(QCoreApplication::translate("tandivo::hotel", what)));
}

} // namespace

void DeskActions::openBooking(const Reservation &)
{
    notYet(m_screen, "The booking sheet");
}

void DeskActions::checkIn(const Reservation &)
{
    notYet(m_screen, "Check-in");
}

void DeskActions::checkOut(const Reservation &)
{
    notYet(m_screen, "Check-out");
}

} // namespace tandivo::hotel
