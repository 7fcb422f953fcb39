/*
 * Shows a month calendar in a dialog and suspends the caller until that dialog is answered. The OK
 * button and activating a day in the calendar both accept the dialog, and the day is then read
 * from the calendar's selection. The calendar is found again by its object name at that moment, so
 * the name given when it is built and the name searched for must stay the same.
 */
#include "shared/day_picker.h"

#include "shared/icons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/theme.h"

#include <QCalendarWidget>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo {

QCoro::Task<std::optional<QDate>> pickDay(QWidget *context, QString heading, QDate shown, QDate first,
                                          QDate last)
{
    // A dialog of the kit: the theme's title and buttons.
    auto *dialog = new ui::DialogFrame(context, {.objectName = QStringLiteral("dayPicker"),
                                                 .title = heading,
                                                 .width = ui::DialogWidth::regular,
                                                 .titleName = QStringLiteral("dayPickerHeading")});

    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("dayPickerCalendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(first, last);
    // std::clamp needs a lower bound that is not above the upper one. With first 10 March and last
    // 5 March the upper bound becomes 10 March too, so the result is 10 March instead of undefined
    // behaviour.
    calendar->setSelectedDate(std::clamp(shown, first, std::max(first, last)));
    // The month arrows in the theme's glyphs, not the platform's pictures.
    for (const auto &[name, glyph] : {std::pair{"qt_calendar_prevmonth", Glyph::chevronLeft},
                                      std::pair{"qt_calendar_nextmonth", Glyph::chevronRight}}) {
        // These names belong to Qt's own child buttons. Where one is not found, that arrow keeps
        // the picture it has.
        if (auto *arrow = calendar->findChild<QToolButton *>(QLatin1String(name))) {
            arrow->setIcon(icons::icon(glyph, 22, ui::color(ui::ColorRole::onSurfaceVariant)));
            arrow->setIconSize(QSize(22, 22));
        }
    }
    dialog->body()->addWidget(calendar);

    dialog->addDismissButton(QStringLiteral("dayPickerCancel"), QObject::tr("Cancel"));
    dialog->addConfirmButton(QStringLiteral("dayPickerOk"), QObject::tr("OK"));
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);

    // Takes the dialog as an argument and captures nothing, so it holds no pointer that could
    // outlive the calendar.
    std::function<QDate(const ui::DialogFrame &)> pickedOf = [](const ui::DialogFrame &d) {
        const auto *c = d.findChild<QCalendarWidget *>(QStringLiteral("dayPickerCalendar"));
        return c ? c->selectedDate() : QDate();
    };
    QCoro::Task<std::optional<QDate>> asking = ui::askDialog(dialog, std::move(pickedOf));
    const std::optional<QDate> picked = co_await std::move(asking);
    // A missing answer and an invalid date both end as none, so a caller that gets a value has a
    // valid day.
    if (!picked || !picked->isValid())
        co_return std::nullopt;
    co_return picked;
}

} // namespace tandivo
