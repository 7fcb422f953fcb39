/*
 * Turns a booking's status, names and balance into what a row shows. The functions keep no state
 * and work from their arguments alone, so a list may call them for each row it draws.
 */
#include "features/hotel/reservations/reservation_look.h"

#include "services/hotel/hotel_money.h"

#include <QCoreApplication>

namespace tandivo::hotel {

StatusGlyph reservationGlyph(const QString &status)
{
    if (status == stay::checkedIn)
        return {Glyph::bed, ui::ColorRole::roomOccupied};
    if (status == stay::checkedOut)
        return {Glyph::doneAll, ui::ColorRole::success};
    if (status == stay::cancelled)
        return {Glyph::highlightOff, ui::ColorRole::mutedText};
    if (status == stay::noShow)
        return {Glyph::personOff, ui::ColorRole::mutedText};
    // Reached by any status not matched above, an empty one included, so a row always has a glyph.
    return {Glyph::eventAvailable, ui::ColorRole::info};
}

QString reservationTitle(const Reservation &r)
{
    QString title = r.guestName + QStringLiteral(" • ") + r.roomTypeName;
    if (r.room)
        title += QCoreApplication::translate("tandivo::hotel", " • Room %1").arg(r.room->number);
    return title;
}

BalanceNote balanceNote(const Reservation &r, const QString &currency)
{
    // Text and flag come from the same owes() test, so the wording and the colour chosen from the
    // flag cannot disagree.
    if (r.owes())
        return {QCoreApplication::translate("tandivo::hotel", "owes %1").arg(hotelMoney(currency, r.balance())),
                true};
    return {QCoreApplication::translate("tandivo::hotel", "paid"), false};
}

} // namespace tandivo::hotel
