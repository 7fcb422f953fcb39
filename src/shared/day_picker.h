#pragma once

// The toolkit's date picker: a small window-modal dialog with a month
// calendar, opened with open() and awaited.
//
//     std::optional<QDate> day = co_await pickDay(this, tr("From"), shown, first, last);

#include <QCoro/QCoroTask>

#include <QDate>
#include <QString>

#include <optional>

class QWidget;

namespace tandivo {

// The picked day, or none when the picker was closed without one. Only days
// from `first` to `last` can be picked; `shown` (clamped) is selected at first.
QCoro::Task<std::optional<QDate>> pickDay(QWidget *context, QString heading, QDate shown, QDate first,
                                          QDate last);

} // namespace tandivo
