#pragma once

// The toolkit's time-of-day picker: a small dialog with an hour and minute
// editor in the user's time format, opened with open() and awaited. Typed
// from the keyboard: digits, Up and Down, Tab to the minutes, Enter to pick,
// Escape to leave it.
//
//     const std::optional<QTime> at = co_await pickTime(this, tr("Closing time"), QTime(20, 0));
//     if (at)
//         m_time->setText(timeOfDayText(*at));   // core/time_of_day.h: the one text of a time
//
// Its parts are "timePicker" (the dialog), "timePickerEdit", "timePickerHint",
// "timePickerOk" and "timePickerCancel".

#include <QCoro/QCoroTask>

#include <QString>
#include <QTime>

#include <optional>

class QWidget;

namespace tandivo {

// The picked time to the minute, or none when the picker was closed without
// one. An invalid `initial` starts at midnight.
QCoro::Task<std::optional<QTime>> pickTime(QWidget *context, QString heading, QTime initial);

} // namespace tandivo
