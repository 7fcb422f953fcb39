#pragma once

// The one text of a time of day, as the user's clock writes it: the short
// time format of the user's locale without seconds ("18:30", "6:30 PM").
//
//     label->setText(timeOfDayText(QTime(18, 30)));

#include <QString>
#include <QTime>

namespace tandivo {

// The empty text for an invalid time.
QString timeOfDayText(QTime time);
// The format it writes with (a QTime format: "HH:mm", "h:mm AP"), for an
// editor that shows times alike.
QString timeOfDayFormat();

} // namespace tandivo
