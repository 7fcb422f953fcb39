#pragma once

// Pay months, written "yyyy-MM" as the service keys them.
//
//     periodOf(QDate(2024, 2, 10))     -> "2024-02"
//     periodDays(u"2024-02"_s)          -> {2024-02-01, 2024-02-29}
//     periodChoices({"2024-12"}, "2025-01")   -> {"2025-01", "2024-12"}

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace tandivo::payroll {

QString periodOf(QDate day);
// The first day of the month; none when the text is no "yyyy-MM" month.
std::optional<QDate> periodStart(const QString &period);
// The first and the last day of the month; none as above.
std::optional<std::pair<QDate, QDate>> periodDays(const QString &period);
// The periods the service knows and the current one, each once, newest first
// (sorted as text).
QStringList periodChoices(const QStringList &known, const QString &current);

} // namespace tandivo::payroll
