#include "features/rentals/list/rental_look.h"

#include <QCoreApplication>
#include <QLocale>

namespace tandivo::rentals {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("tandivo::rentals::RentalScreen", text);
}

QString dayText(const std::optional<QDateTime> &at, const QString &pattern)
{
    return at ? QLocale::c().toString(at->date(), pattern) : QString();
}

} // namespace

StatusLook statusLook(const QString &status, bool overdue)
{
    StatusLook look{status, ui::ColorRole::mutedText, Glyph::block};
    if (status == rental_status::reserved)
        look = {tr("Reserved"), ui::ColorRole::warning, Glyph::eventNote};
    else if (status == rental_status::out)
        look = {tr("Out"), ui::ColorRole::info, Glyph::fileUpload};
    else if (status == rental_status::returned)
        look = {tr("Returned"), ui::ColorRole::success, Glyph::moveToInbox};
    else if (status == rental_status::cancelled)
        look = {tr("Cancelled"), ui::ColorRole::mutedText, Glyph::block};
    if (overdue) {
        look.label = tr("OVERDUE");
        look.colour = ui::ColorRole::error;
    }
    return look;
}

QString rowPeriod(const RentalOrder &order)
{
    if (!order.pickup || !order.back)
        return QString();
    const QString pattern = QStringLiteral("dd MMM");
    return dayText(order.pickup, pattern) + QStringLiteral(" → ") + dayText(order.back, pattern);
}

QString sheetPeriod(const RentalOrder &order)
{
    const QString pattern = QStringLiteral("dd MMM yyyy");
    const QString none = QStringLiteral("—");
    const QString from = order.pickup ? dayText(order.pickup, pattern) : none;
    const QString to = order.back ? dayText(order.back, pattern) : none;
    return tr("Pickup %1   ·   Return %2").arg(from, to);
}

QString customerText(const RentalOrder &order)
{
    return order.customerName ? *order.customerName : tr("Walk-in");
}

} // namespace tandivo::rentals
