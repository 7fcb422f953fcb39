/*
 * Adds up the booking form's lines, passing over those with a quantity of zero or less in both
 * sums.
 */
#include "services/rentals/rental_estimate.h"

namespace tandivo::rentals {

double rentalEstimate(const QList<EstimatedLine> &lines, int days)
{
    double total = 0;
    // Two units at 15 a day for 3 days add 90.
    for (const EstimatedLine &line : lines)
        if (!line.productId.isEmpty() && line.quantity > 0)
            total += line.dailyPrice.value_or(0) * double(line.quantity) * double(days);
    return total;
}

qint64 askedOf(const QList<EstimatedLine> &lines, const QString &productId)
{
    qint64 asked = 0;
    // Lines repeating an item are added together: 2 and 3 give 5.
    for (const EstimatedLine &line : lines)
        if (line.productId == productId && line.quantity > 0)
            asked += line.quantity;
    return asked;
}

} // namespace tandivo::rentals
