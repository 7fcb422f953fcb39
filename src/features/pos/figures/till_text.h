#pragma once

// How the till writes amounts and line details. The till's own views show
// amounts with the fixed label "GHS " whatever the business currency
// (receipts and documents use the currency code).

#include "features/pos/cart/cart_line.h"

#include <QString>

namespace tandivo::pos {

// "GHS " and the amount with two decimals: "GHS 12.50".
QString tillMoney(double amount);

// A discount in its shortest decimal form: 10 as "10", 12.5 as "12.5".
QString percentText(double percent);

// The line's second row: "2 kg x GHS 5.00", then "  -10%" for a manual
// discount and "  (manual)" for a typed price.
QString lineDetail(const CartLine &line);

} // namespace tandivo::pos
