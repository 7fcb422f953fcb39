/*
 * Arms a notice for a daily local time, reads the parts of that time from settings and tells
 * whether notices can appear. clockPart() checks each figure as it is read; armDaily() still
 * checks the pair, works out the first occurrence and leaves the keeping to the schedule. The
 * schedule comes as a QPointer, so one already destroyed simply gives false.
 */
#include "services/notices/daily_notice.h"

#include "core/json_convert.h"
#include "core/next_occurrence.h"

#include <QDebug>

#include <cmath>
#include <string>

namespace tandivo::notices {

int clockPart(const json::bj::object &o, std::string_view key, int fallback, int highest)
{
    const json::bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return fallback;
    if (!v->is_number())
        json::failField(key, "a number");
    // Cut before the range check: 18.9 gives 18, and -0.5 gives 0 and passes, while 24 with
    // `highest` 23 throws.
    const double n = std::trunc(v->to_number<double>());
    // Beyond the clock no time can be armed or shown.
    if (!(n >= 0 && n <= highest))
        json::failField(key, "a number from 0 to " + std::to_string(highest));
    return int(n);
}

QCoro::Task<bool> armDaily(QPointer<platform::NotificationSchedule> notices, DailyNotice notice, int hour,
                           int minute, QDateTime now, QTimeZone zone,
                           platform::NotificationSchedule::ShowIf showToday,
                           std::function<bool()> stillWanted)
{
    if (!notices)
        co_return false;
    const QTime at(hour, minute);
    // 24:00 is no valid QTime; the earlier arming is cancelled so that it does not go on at a time
    // no longer set.
    if (!at.isValid()) {
        notices->cancel(notice.id);
        qDebug().noquote() << QString(notice.name + QStringLiteral(" schedule failed: no such time")) << hour
                           << minute;
        co_return false;
    }
    using Kept = platform::NotificationSchedule::Kept;
    const QDateTime first = nextOccurrence(now, at, zone);
    QCoro::Task<Kept> keeping = notices->keepDaily(notice.id, first, at, zone, notice.text,
                                                   std::move(showToday), std::move(stillWanted));
    // `notices` may have gone by the end of the wait and is not touched after it.
    const Kept kept = co_await std::move(keeping);
    if (kept == Kept::noServer)
        qDebug().noquote() << QString(notice.name +
                                      QStringLiteral(" schedule failed: no notification server answers"));
    co_return kept == Kept::byDesktop || kept == Kept::whileOpen;
}

QCoro::Task<bool> canShow(QPointer<platform::NotificationSchedule> notices, QString name)
{
    if (!notices)
        co_return false;
    const bool available = co_await notices->available();
    if (!available)
        qDebug().noquote() << QString(name +
                                      QStringLiteral(" permission failed: no notification server answers"));
    co_return available;
}

} // namespace tandivo::notices
