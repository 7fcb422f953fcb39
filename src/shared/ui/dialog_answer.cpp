/*
 * Starts the wait before opening the dialog, then deletes the dialog unless it was destroyed in
 * the meantime.
 */
#include "shared/ui/dialog_answer.h"

namespace tandivo::ui {

QCoro::Task<std::optional<int>> showDialog(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    if (guard)
        guard->deleteLater();
    co_return result;
}

} // namespace tandivo::ui
