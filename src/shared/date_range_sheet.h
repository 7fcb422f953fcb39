#pragma once

// The one way screens ask for a period of days: a bottom sheet with presets
// (today, last month, ...) and two day boxes, From and To.
//
//     std::optional<DateRange> range = co_await pickDateRange(
//         this, {.first = QDateTime(QDate(2000, 1, 1), QTime()), .initial = m_range,
//                .last = m_scope.clock().now(), .title = tr("Which dates for this report?"),
//                .clock = &m_scope.clock()});
//
// A chosen range runs from the first day's local midnight (or the start the
// range had) to 23:59:59 of the last day, both ends clamped to first..last.

#include "shared/bottom_sheet.h"
#include "shared/date_range.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

class QLabel;
class QPushButton;

namespace tandivo {

class Clock;

struct DateRangeRequest
{
    QDateTime first;                  // no range starts earlier
    std::optional<DateRange> initial; // the range in use now
    QDateTime last;                   // no range reaches later
    QString title;                    // "Which dates?" when empty
    const Clock *clock = nullptr;     // the system clock when not given
};

class DateRangeSheet : public BottomSheet
{
    Q_OBJECT
public:
    DateRangeSheet(QWidget *context, DateRangeRequest request);

    // The range chosen, once the sheet was accepted.
    std::optional<DateRange> chosen() const { return m_chosen; }

private:
    void choose(const DateRange &range);
    void choosePreset(int index);
    // Asks for the day of the From box (`from`) or of the To box.
    QCoro::Task<> pickBoxDay(bool from);
    void refreshDays();
    QDateTime now() const;

    DateRangeRequest m_request;
    QDateTime m_from;
    QDateTime m_to;
    std::optional<DateRange> m_chosen;
    QPushButton *m_fromBox;
    QPushButton *m_toBox;
    QLabel *m_span;
};

// Opens the sheet in the window of `context`; the chosen range, or none when
// it was closed without a choice.
QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget *context, DateRangeRequest request);

// A period of past local calendar days (from 2000 up to today) for a book or
// a report; `current` is the one in use. None when closed without a choice.
QCoro::Task<std::optional<std::pair<QDate, QDate>>> pickPastDays(QWidget *context,
                                                                 std::optional<std::pair<QDate, QDate>> current,
                                                                 const Clock &clock);

} // namespace tandivo
