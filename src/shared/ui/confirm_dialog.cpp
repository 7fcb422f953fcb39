/*
 * Fills a dialog frame from a question and turns the way it ends into a plain bool. confirm()
 * hands the new dialog to showDialog(), which opens it, waits and deletes it.
 */
#include "shared/ui/confirm_dialog.h"

#include "shared/ui/busy_button.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::ui {

ConfirmDialog::ConfirmDialog(QWidget *parent, const Question &question)
    : DialogFrame(parent, {.objectName = QStringLiteral("confirmDialog"),
                           .title = question.title,
                           .titleName = QStringLiteral("confirmTitle")})
{
    titleLabel()->setVisible(!question.title.isEmpty());
    if (!question.message.isEmpty())
        body()->addWidget(
            wrappedLabel(question.message, TextRole::body, this, QStringLiteral("confirmMessage")));
    // Added before the confirm button, because a destructive one hands Enter to the dismiss button
    // that exists by then.
    addDismissButton(QStringLiteral("confirmCancel"),
                     question.cancelLabel.isEmpty() ? tr("Cancel") : question.cancelLabel);
    addConfirmButton(QStringLiteral("confirmAccept"),
                     question.confirmLabel.isEmpty() ? tr("OK") : question.confirmLabel,
                     question.destructive ? Confirm::destructive : Confirm::plain);
}

QCoro::Task<bool> confirm(QWidget *parent, Question question)
{
    QCoro::Task<std::optional<int>> shown = showDialog(new ConfirmDialog(parent, question));
    const std::optional<int> result = co_await std::move(shown);
    // An empty result, from a dialog destroyed while waiting, compares unequal to Accepted and so
    // counts as "no".
    co_return result == QDialog::Accepted;
}

} // namespace tandivo::ui
