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
// Each name is isolated().
QString someNames(const QStringList &names, qsizetype shown = 5);

// A name as it is saved: without control characters (NUL, BEL, line breaks,
// DEL and the C1 range), which no name holds.
QString cleanName(const QString &name);

// A name set into a sentence ("Pay %1"): when it holds right-to-left letters
// or direction marks (U+202E), inside a first-strong isolate (U+2068 ...
// U+2069), so that it cannot reorder the text after it.
QString isolated(const QString &name);

} // namespace tandivo::format
