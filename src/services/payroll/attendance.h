#pragma once

// A day's attendance as the register reads and saves it, and the month's
// sums per employee as the service reports them.
//
// Times of day travel as the wall-clock time marked UTC on the register's
// day, so that they read back the same in any time zone:
//
//     attendanceTimeText(QDate(2024, 5, 6), QTime(8, 0))   -> "2024-05-06T08:00:00.000Z"
//     readAttendanceTime(u"2024-05-06T08:00:00.000+02:00")  -> 06:00
//
// A clock-out earlier than the clock-in is the next morning (a night shift):
// it is sent on the following date and its hours run across midnight.

#include "core/json.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>
#include <utility>

namespace tandivo::payroll {

namespace status {
inline const QString present = QStringLiteral("PRESENT");
inline const QString absent = QStringLiteral("ABSENT");
inline const QString leave = QStringLiteral("LEAVE");
inline const QString halfDay = QStringLiteral("HALF_DAY");
} // namespace status

// The four statuses in the order the register offers them.
QStringList attendanceStatuses();
// Whether the status keeps clock times (present, half day).
bool showsTimes(const QString &status);

// One record of GET "/payroll/attendance".
struct AttendanceRecord
{
    QString employeeId;
    std::optional<QString> status; // none when missing
    std::optional<QTime> clockIn;
    std::optional<QTime> clockOut;

    static AttendanceRecord fromJson(const boost::json::object &o);
};

// One employee's entry in the register.
struct AttendanceEntry
{
    QString status = status::present;
    std::optional<QTime> clockIn;
    std::optional<QTime> clockOut;

    friend bool operator==(const AttendanceEntry &, const AttendanceEntry &) = default;
};

// The entry a day's record makes; a missing record or status is present.
AttendanceEntry entryOf(const std::optional<AttendanceRecord> &record);

// The text of `time` on `day` as sent.
QString attendanceTimeText(QDate day, QTime time);
// The time of day of a service text, read in UTC; none when it does not read.
std::optional<QTime> readAttendanceTime(QStringView text);

// The hours from clock-in to clock-out, across midnight when the clock-out
// is earlier; none unless both are set.
std::optional<double> hoursWorked(const std::optional<QTime> &in, const std::optional<QTime> &out);
// Hours with one decimal and " h" ("8.3 h").
QString hoursText(double hours);

// A day of the register as it is saved: the entries in the register's order.
struct AttendanceDay
{
    QDate day;
    QList<std::pair<QString, AttendanceEntry>> entries; // employee id, entry
};

// {"date", "records": [{"employeeId", "status", "clockIn"?, "clockOut"?}]}:
// the times only when set, a night shift's clock-out on the next date.
boost::json::object attendanceBody(const AttendanceDay &day);

// One row of GET "/payroll/attendance/summary": the counts as the service
// sends them (none when left out), the hours as a number (0 when missing or
// not a number).
struct AttendanceSummaryRow
{
    QString name;
    std::optional<QString> present;
    std::optional<QString> absent;
    std::optional<QString> leave;
    std::optional<QString> halfDay;
    double hours = 0;

    static AttendanceSummaryRow fromJson(const boost::json::object &o);
};

} // namespace tandivo::payroll
