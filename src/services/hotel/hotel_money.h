#pragma once

// Amounts on the hotel's screens: the business's currency code, a space and
// the amount with two decimals, halves away from zero, without grouping
// ("GHS 1234.50", "EUR -20.00").

#include <QString>

namespace tandivo::hotel {

QString hotelMoney(const QString &currency, double amount);

} // namespace tandivo::hotel
