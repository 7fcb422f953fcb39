#include "shared/day_picker.h"

#include "shared/ui/labels.h"

#include "platform/finished_or_gone.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo {

QCoro::Task<std::optional<QDate>> pickDay(QWidget *context, QString heading, QDate shown, QDate first,
                                          QDate last)
{
    QPointer<QDialog> dialog = new QDialog(context);
    dialog->setObjectName(QStringLiteral("dayPicker"));
    dialog->setWindowTitle(heading);
    auto *layout = new QVBoxLayout(dialog);

    layout->addWidget(ui::label(heading, ui::TextRole::title, dialog, QStringLiteral("dayPickerHeading")));

    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("dayPickerCalendar"));
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(std::clamp(shown, first, std::max(first, last)));
    layout->addWidget(calendar);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("dayPickerOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("dayPickerCancel"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    layout->addWidget(buttons);

    auto ended = platform::finishedOrGone(dialog.data());
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    if (!dialog)
        co_return std::nullopt;
    const QDate picked = calendar->selectedDate();
    dialog->deleteLater();
    if (result != QDialog::Accepted || !picked.isValid())
        co_return std::nullopt;
    co_return picked;
}

} // namespace tandivo
