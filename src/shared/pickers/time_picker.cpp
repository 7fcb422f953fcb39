/*
 * Puts a QTimeEdit in a dialog, waits for the answer in a coroutine and hands back a time of whole
 * minutes. The editor is found again by its object name when the answer is read, so the name set
 * on it and the name looked up must stay the same.
 */
#include "shared/pickers/time_picker.h"

#include "core/time_of_day.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include <QTimeEdit>
#include <QVBoxLayout>

#include <functional>

namespace tandivo {

QCoro::Task<std::optional<QTime>> pickTime(QWidget *context, QString heading, QTime initial)
{
    auto *dialog = new ui::DialogFrame(context, {.objectName = QStringLiteral("timePicker"),
                                                 .title = heading,
                                                 .width = ui::DialogWidth::narrow,
                                                 .titleName = QStringLiteral("timePickerHeading")});
    // Seconds are cut off, so 20:00:45 starts as 20:00.
    auto *edit = new QTimeEdit(initial.isValid() ? QTime(initial.hour(), initial.minute()) : QTime(0, 0), dialog);
    edit->setObjectName(QStringLiteral("timePickerEdit"));
    // Shown as the rest of the application writes times.
    edit->setDisplayFormat(timeOfDayFormat());
    edit->setCurrentSection(QDateTimeEdit::HourSection);
    edit->setAlignment(Qt::AlignCenter);
    edit->setMinimumHeight(48);
    ui::setTextRole(edit, ui::TextRole::figure);
    dialog->body()->addWidget(edit);
    dialog->body()->addWidget(ui::wrappedLabel(QObject::tr("Type the time, or change it with the arrow keys."),
                                               ui::TextRole::helper, dialog, QStringLiteral("timePickerHint")));
    dialog->addDismissButton(QStringLiteral("timePickerCancel"), QObject::tr("Cancel"));
    dialog->addConfirmButton(QStringLiteral("timePickerOk"), QObject::tr("OK"));
    dialog->setFocusProxy(edit);
    edit->setFocus();

    // Reads from the dialog it is handed rather than from a captured pointer. Without the editor
    // it gives an invalid QTime, which the check after the wait turns into none.
    std::function<QTime(const ui::DialogFrame &)> pickedOf = [](const ui::DialogFrame &d) {
        const auto *e = d.findChild<QTimeEdit *>(QStringLiteral("timePickerEdit"));
        return e ? e->time() : QTime();
    };
    QCoro::Task<std::optional<QTime>> asking = ui::askDialog(dialog, std::move(pickedOf));
    const std::optional<QTime> picked = co_await std::move(asking);
    // No answer and an invalid time both end as none, so a caller has a single case to test.
    if (!picked || !picked->isValid())
        co_return std::nullopt;
    co_return QTime(picked->hour(), picked->minute());
}

} // namespace tandivo
