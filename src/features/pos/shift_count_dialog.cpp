/*
 * Builds the question dialog and waits for it without blocking the event loop. A button press
 * writes its name and the parsed amount into a ShiftAnswer shared by the dialog and the waiting
 * coroutine, then accepts; askShiftQuestion reads that answer after the dialog has ended.
 */
#include "features/pos/shift_count_dialog.h"

#include "core/json_convert.h"
#include "features/pos/dialog_column.h"
#include "platform/finished_or_gone.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pos {

double countedAmount(const QString &typed)
{
    // Kept in a named variable because the string_view passed to the parser borrows its bytes.
    const QByteArray text = typed.trimmed().toUtf8();
    return json::parseDecimal(std::string_view(text.constData(), size_t(text.size()))).value_or(0);
}

ShiftCountDialog::ShiftCountDialog(const ShiftQuestion &question, std::shared_ptr<ShiftAnswer> answer,
                                   QWidget *parent)
    : QDialog(parent), m_answer(std::move(answer)),
      m_amount(new ui::FormField(question.fieldName, question.fieldLabel, this))
{
    setObjectName(QStringLiteral("shiftDialog"));
    setMinimumWidth(420);
    QVBoxLayout *column = titledColumn(this, question.title);
    column->addWidget(
        ui::wrappedLabel(question.text, ui::TextRole::body, this, QStringLiteral("dialogText")));
    m_amount->setHint(QStringLiteral("0.00"));
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_amount);

    QList<QWidget *> buttons;
    for (qsizetype i = 0; i < question.choices.size(); ++i) {
        const ShiftQuestion::Choice &c = question.choices.at(i);
        const bool main = i == question.choices.size() - 1;
        QPushButton *b =
            ui::button(main ? ui::ButtonRole::filled : ui::ButtonRole::text, c.objectName, c.label, this);
        // An auto-default button would take over Enter when focused; with this off, Enter goes to
        // the main button.
        b->setAutoDefault(false);
        b->setDefault(main);
        const QString name = c.objectName;
        // Every choice accepts, even one such as notNow, and the answer is filled first because
        // accepting ends the wait.
        connect(b, &QPushButton::clicked, this, [this, name] {
            *m_answer = {name, countedAmount(m_amount->edit()->text())};
            accept();
        });
        buttons << b;
    }
    addButtonRow(column, buttons);
    m_amount->edit()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<ShiftAnswer> askShiftQuestion(QWidget *till, ShiftQuestion question)
{
    auto answer = std::make_shared<ShiftAnswer>();
    auto *dialog = new ShiftCountDialog(question, answer, till);
    QPointer<ShiftCountDialog> guard(dialog);
    // The wait is set up before the dialog opens so that its end cannot be missed.
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    if (guard)
        guard->findChild<QLineEdit *>(question.fieldName)->setFocus(Qt::OtherFocusReason);
    const std::optional<int> result = co_await std::move(ended);
    if (guard)
        guard->deleteLater();
    // No result means the dialog was destroyed while waiting; a rejected one was dismissed. Both
    // give an empty choice and 0.
    if (!result || *result != QDialog::Accepted)
        co_return ShiftAnswer{};
    co_return *answer;
}

} // namespace tandivo::pos
