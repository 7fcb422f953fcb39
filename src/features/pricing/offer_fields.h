#pragma once

// What the offers screen writes and shows of an offer: the body of a save,
// the texts of a list row, and how stored values fill the editor.

#include "core/json.h"
#include "services/pricing/promotion.h"
#include "shared/date_range.h"
#include "shared/ui/theme.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::pricing {

// What the editor holds when its save is pressed.
struct OfferDraft
{
    QString name;
    QString kind = QStringLiteral("PERCENT_OFF");
    QString scope = QStringLiteral("PRODUCTS");
    QString value;
    QString buy;
    QString free;
    QString bundle;
    QString minSpend;
    std::optional<QString> categoryId;
    QStringList productIds;
    DateRange when;
};

// The body of POST and PUT: all thirteen keys, always, in the service's order.
json::bj::object offerBody(const OfferDraft &draft, bool active);

// A new offer runs from today's local midnight to 23:59:59 of the seventh day after.
DateRange defaultOfferRange(const QDateTime &now);

// The editor's text for a stored money or value: "" when missing, "10" for a
// whole number, "2.50" otherwise.
QString valueFieldText(std::optional<double> value);
// A stored quantity as the service wrote it: "" when missing, "3", "2.5".
QString quantityText(std::optional<double> quantity);
// Trimmed text as a whole number or a number; none when empty or unreadable.
std::optional<qint64> wholeOf(const QString &text);
std::optional<double> decimalOf(const QString &text);

// "10% off", "GHS 5.00 off each", "3 for GHS 50.00", ...
QString describeOffer(const Promotion &offer, const QString &currency);
// "everything", the category's name, "1 product", "3 products".
QString offerCovers(const Promotion &offer, const QList<PromotionCategory> &categories);
// "1 Mar - 8 Mar", empty when either date does not read.
QString offerDates(const Promotion &offer);
// Stopped unless the service said it is active.
bool offerStopped(const Promotion &offer);
// "stopped", "running now" or "not running".
QString offerStatus(const Promotion &offer);
// The status's colour: running in the success colour, stopped in the error colour, else muted.
ui::ColorRole offerTone(const Promotion &offer);

} // namespace tandivo::pricing
