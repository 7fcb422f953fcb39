#pragma once

// A rental order as the service sends it. What the screen shows "as sent"
// (the number, a line's quantity and days) is kept as its text; money that
// does not read counts as 0. The booked days are the local days of the sent
// instants (the form sends a day's local midnight in UTC); missing or
// unreadable, none.

#include <boost/json/object.hpp>

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tandivo::rentals {

namespace rental_status {
inline const QString reserved = QStringLiteral("RESERVED");
inline const QString out = QStringLiteral("PICKED_UP");
inline const QString returned = QStringLiteral("RETURNED");
inline const QString cancelled = QStringLiteral("CANCELLED");
} // namespace rental_status

struct RentalOrderLine
{
    QString quantity;    // as sent
    QString description; // as sent
    QString days;        // as sent
    double lineTotal = 0;
};

struct RentalOrder
{
    QString id;
    QString orderNo;
    QString status;
    bool overdue = false;               // only a sent true
    std::optional<QString> customerName; // none: a walk-in
    // The booked period, as local calendar days.
    std::optional<QDate> pickupDay;
    std::optional<QDate> returnDay;
    QList<RentalOrderLine> lines;
    double total = 0;
    double deposit = 0;

    static RentalOrder fromJson(const boost::json::object &o);
};

} // namespace tandivo::rentals
