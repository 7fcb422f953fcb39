#pragma once

// What the offers screen writes and shows of an offer object: the body of
// a save, the texts of a list row, and how stored values fill the editor.

#include "core/json.h"
#include "shared/date_range.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::pricing {

// An offer or a voucher as the service sends it.
using Record = json::bj::object;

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

// The member as text: a string as it is, a number or flag as written, ""
// when missing or null.
QString textOf(const json::bj::object &o, std::string_view key);

// The moment as "2025-03-01T00:00:00.000Z".
QString isoUtcMillis(const QDateTime &moment);

// A new offer runs from today's local midnight to 23:59:59 of the seventh day after.
DateRange defaultOfferRange(const QDateTime &now);

// The editor's text for a stored money or value: "" when missing, "10" for a
// whole number, "2.50" otherwise.
QString valueFieldText(const json::bj::object &offer, std::string_view key);
// Trimmed text as a whole number or a number; none when empty or unreadable.
std::optional<qint64> wholeOf(const QString &text);
std::optional<double> decimalOf(const QString &text);

// "10% off", "GHS 5.00 off each", "3 for GHS 50.00", ...
QString describeOffer(const json::bj::object &offer, const QString &currency);
// "everything", the category's name, "1 product", "3 products".
QString offerCovers(const json::bj::object &offer, const QList<json::bj::object> &categories);
// "1 Mar - 8 Mar", empty when either date does not read.
QString offerDates(const json::bj::object &offer);
bool offerStopped(const json::bj::object &offer);
bool offerRunning(const json::bj::object &offer);
// "stopped", "running now" or "not running".
QString offerStatus(const json::bj::object &offer);

} // namespace tandivo::pricing
