#include "shared/ui/confirm_dialog.h"

#include "platform/finished_or_gone.h"
#include "shared/ui/buttons.h"
#include "shared/ui/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::ui {

ConfirmDialog::ConfirmDialog(QWidget *parent, const Question &question) : QDialog(parent)
{
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(question.title);
    setMinimumWidth(320);
    setMaximumWidth(480);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    if (!question.title.isEmpty())
        column->addWidget(
            wrappedLabel(question.title, TextRole::title, this, QStringLiteral("confirmTitle")));
    if (!question.message.isEmpty())
        column->addWidget(
            wrappedLabel(question.message, TextRole::body, this, QStringLiteral("confirmMessage")));

    const QString cancelText = question.cancelLabel.isEmpty() ? tr("Cancel") : question.cancelLabel;
    const QString confirmText = question.confirmLabel.isEmpty() ? tr("OK") : question.confirmLabel;
    QPushButton *cancel = button(ButtonRole::text, QStringLiteral("confirmCancel"), cancelText, this);
    QPushButton *accept = button(ButtonRole::filled, QStringLiteral("confirmAccept"), confirmText, this);
    if (question.destructive)
        setTone(accept, Tone::error);
    cancel->setAutoDefault(false);
    accept->setAutoDefault(false);
    (question.destructive ? cancel : accept)->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(accept, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(accept);
    column->addSpacing(4);
    column->addLayout(buttons);
}

QCoro::Task<bool> confirm(QWidget *parent, Question question)
{
    auto *dialog = new ConfirmDialog(parent, question);
    QPointer<ConfirmDialog> guard(dialog);
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    const std::optional<int> result = co_await std::move(ended);
    if (guard)
        guard->deleteLater();
    co_return result &&*result == QDialog::Accepted;
}

} // namespace tandivo::ui
