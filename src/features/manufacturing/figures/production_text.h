#pragma once

// How the manufacturing screens write their figures: quantities whole when
// they are ("12", else "12.50"), money as the business currency and
// "#,##0.00", dates with English month names, and the numbers put back in
// a field ("10.0", "2.5").

#include <QDate>
#include <QString>

#include <optional>

namespace tandivo::manufacturing {

// A whole quantity without decimals, any other with two.
QString quantityText(double x);
// "GHS 1,234.50".
QString moneyText(const QString &currency, double x);
// "4.8%": one decimal.
QString rateText(double percent);
// "5 Mar"; "date unknown" for a run the service sent no readable date for.
QString shortDate(const std::optional<QDate> &date);
// "5 Mar 2025"; "date unknown" as above.
QString longDate(const std::optional<QDate> &date);
// A number as a field shows it: its shortest form, a whole number with ".0".
QString fieldNumber(double x);

// The number typed in a field: blank is `blank`; none when the text does not read.
std::optional<double> typedNumber(const QString &text, double blank);

} // namespace tandivo::manufacturing
