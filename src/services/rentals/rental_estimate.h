#pragma once

// The booking form's own arithmetic: the estimate of a rental's total and
// what each item is asked for over all the lines. The service prices the
// order by the same days, so the estimate equals the order's total.

#include <QList>
#include <QString>

#include <optional>

namespace tandivo::rentals {

struct EstimatedLine
{
    QString productId;                    // empty: no item chosen yet
    std::optional<double> dailyPrice;     // none: no daily price, or an item no longer offered
    qint64 quantity = 1;
};

// Each line's daily price x its quantity x the days; lines without an item
// or a price add nothing. Not rounded until it is shown.
double rentalEstimate(const QList<EstimatedLine> &lines, int days);

// The quantity of `productId` over every line that holds it.
qint64 askedOf(const QList<EstimatedLine> &lines, const QString &productId);

} // namespace tandivo::rentals
