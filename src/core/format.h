#pragma once

// Number formatting by pattern, independent of the machine's locale.

#include <QString>
#include <QStringList>

namespace tandivo::format {

// x with exactly `decimals` decimals, halves away from zero, no grouping ("1234.50").
QString fixed(double x, int decimals = 2);

// x with grouping and two decimals, the pattern "#,##0.00" ("1,234.50").
QString grouped(double x, int decimals = 2);

// The currency code, a space and the grouped amount ("GHS 1,234.50").
QString money(const QString &currency, double x);

// The money form with the sign first, before the code ("-GHS 1,234.50"),
// rounded to cents; an amount that rounds to zero has no sign ("GHS 0.00").
QString signedMoney(const QString &currency, double x);

// The shortest plain decimal that reads back as x, as a service's number is
// shown unrounded: "72.5", "80", "0.0000001", "1000000000000000"; no exponent,
// no trailing zeros, "0" for -0, the empty text for NaN and infinities.
QString shortestDecimal(double x);

// The first `shown` names joined by ", ", then " and N more" for the rest,
// so that a message naming many things stays readable ("A, B and 3 more").
QString someNames(const QStringList &names, qsizetype shown = 5);

} // namespace tandivo::format
