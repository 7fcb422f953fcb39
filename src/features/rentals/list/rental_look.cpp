/*
 * Turns a rental order's status, dates and customer into the texts, colour and glyph shown for it.
 * The functions keep no state and read only what they are given, and the rental list and the order
 * sheet both draw on them.
 */
#include "features/rentals/list/rental_look.h"

#include <QCoreApplication>
#include <QLocale>

namespace tandivo::rentals {

namespace {

// Free functions have no tr() of their own, so these texts are looked up in RentalScreen's
// translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("tandivo::rentals::RentalScreen", text);
}

// The C locale keeps month names in English whatever the system's language: 5 March under "dd MMM"
// reads "05 Mar".
QString dayText(const std::optional<QDate> &day, const QString &pattern)
{
    return day ? QLocale::c().toString(*day, pattern) : QString();
}

} // namespace

StatusLook statusLook(const QString &status, bool overdue)
{
    // Starts from the raw code, which stays as the label when no branch below matches.
    StatusLook look{status, ui::ColorRole::mutedText, Glyph::block};
    if (status == rental_status::reserved)
        look = {tr("Reserved"), ui::ColorRole::warning, Glyph::eventNote};
    else if (status == rental_status::out)
        look = {tr("Out"), ui::ColorRole::info, Glyph::fileUpload};
    else if (status == rental_status::returned)
        look = {tr("Returned"), ui::ColorRole::success, Glyph::moveToInbox};
    else if (status == rental_status::cancelled)
        look = {tr("Cancelled"), ui::ColorRole::mutedText, Glyph::block};
    // Only label and colour change, so an overdue order that is out keeps the fileUpload glyph.
    if (overdue) {
        look.label = tr("OVERDUE");
        look.colour = ui::ColorRole::error;
    }
    return look;
}

QString rowPeriod(const RentalOrder &order)
{
    if (!order.pickupDay || !order.returnDay)
        return QString();
    const QString pattern = QStringLiteral("dd MMM");
    return dayText(order.pickupDay, pattern) + QStringLiteral(" → ") + dayText(order.returnDay, pattern);
}

QString sheetPeriod(const RentalOrder &order)
{
    const QString pattern = QStringLiteral("dd MMM yyyy");
    const QString none = QStringLiteral("—");
    const QString from = order.pickupDay ? dayText(order.pickupDay, pattern) : none;
    const QString to = order.returnDay ? dayText(order.returnDay, pattern) : none;
    return tr("Pickup %1   ·   Return %2").arg(from, to);
}

QString customerText(const RentalOrder &order)
{
    return order.customerName ? *order.customerName : tr("Walk-in");
}

} // namespace tandivo::rentals
