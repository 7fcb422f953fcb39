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

// The instant of an ISO 8601 date-time as core/iso_time.h reads it (text
// without a zone is local time). None when the text is not such a date.
std::optional<Instant> parseIsoInstant(const QString &text);

// What an offer's missing or unreadable date stands for: 1 January 2000,
// 00:00 local time.
Instant offerDateFallback();

} // namespace tandivo::pricing
