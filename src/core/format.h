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

// The first `shown` names joined by ", ", then " and N more" for the rest,
// so that a message naming many things stays readable ("A, B and 3 more").
QString someNames(const QStringList &names, qsizetype shown = 5);

} // namespace tandivo::format
