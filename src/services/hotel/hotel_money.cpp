/*
 * Builds the amount text for screens and messages, leaving the rounding to format::fixed.
 */
#include "services/hotel/hotel_money.h"

#include "core/format.h"

namespace tandivo::hotel {

QString hotelMoney(const QString &currency, double amount)
{
    return currency + QLatin1Char(' ') + format::fixed(amount, 2);
}

} // namespace tandivo::hotel
