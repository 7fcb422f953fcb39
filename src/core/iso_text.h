#pragma once

// The one writer of moments as the service reads them (iso_time.h reads them
// back): in local time without a zone, or in UTC with "Z". Milliseconds
// always, microseconds when the moment has them.
//
//     const QDateTime at(QDate(2026, 12, 1), QTime(9, 5), Qt::LocalTime);
//     isoLocalText(at)   -> "2026-12-01T09:05:00.000"
//     isoUtcText(at)     -> "2026-12-01T08:05:00.000Z"   (in a zone one hour east)
//     isoUtcText(Instant(std::chrono::microseconds(1'500'250)))
//                        -> "1970-01-01T00:00:01.500250Z"
//
// Years outside 0 to 9999 are written expanded, with a sign and six digits
// ("+010000-01-01T..."). An invalid QDateTime gives the empty text.

#include "core/iso_time.h"

#include <QDateTime>
#include <QString>

namespace tandivo {

QString isoLocalText(const QDateTime &moment);
QString isoUtcText(const QDateTime &moment);
QString isoLocalText(Instant at);
QString isoUtcText(Instant at);

} // namespace tandivo
