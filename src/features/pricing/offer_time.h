#pragma once

// Offer dates kept to the microsecond: the service may send fractions finer
// than QDateTime's milliseconds, and a start a microsecond away still counts.

#include <QDateTime>
#include <QString>

#include <chrono>
#include <optional>

namespace tandivo::pricing {

using Instant = std::chrono::sys_time<std::chrono::microseconds>;

Instant toInstant(const QDateTime &t);

// ISO-8601 date, or date and time, extended or basic form, with an optional
// fraction of a second and an optional zone ("Z", "+02", "+02:00", "+0200").
// Text without a zone is local time; a local time that the clocks skip reads
// as if the change had not happened yet (02:30 on a spring-forward night is
// 03:30 of the new offset). None when the text is not such a date.
std::optional<Instant> parseIsoInstant(const QString &text);

// What an offer's missing or unreadable date stands for: 1 January 2000,
// 00:00 local time.
Instant offerDateFallback();

} // namespace tandivo::pricing
