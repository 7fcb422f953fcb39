/*
 * Converts Qt and ISO 8601 times to microsecond instants, the common form in which offer dates and
 * the current time are compared.
 */
#include "services/pricing/offer_time.h"

#include "core/iso_time.h"

namespace tandivo::pricing {

Instant toInstant(const QDateTime &t)
{
    // Counted from the UTC epoch, so the zone `t` is expressed in does not change the instant.
    return Instant(std::chrono::milliseconds(t.toMSecsSinceEpoch()));
}

std::optional<Instant> parseIsoInstant(const QString &text)
{
    const std::optional<IsoTime> t = readIsoTime(text);
    return t ? std::optional<Instant>(t->at) : std::nullopt;
}

Instant offerDateFallback()
{
    return toInstant(QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::LocalTime));
}

} // namespace tandivo::pricing
