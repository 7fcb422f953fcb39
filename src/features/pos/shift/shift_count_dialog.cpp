/*
 * Asks for a counted amount and lets the user answer with one of several buttons. The dialog
 * writes the pressed button's name and the amount into an answer shared with askShiftQuestion,
 * which returns it after an accepted close and an empty answer otherwise. Sharing lets the result
 * be read without touching the dialog after the wait.
 */
#include "features/pos/shift/shift_count_dialog.h"

#include "core/json_convert.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::pos {

// Text that does not parse counts as 0, so the caller cannot tell it from a typed 0. The byte
// array is a local because the string view only points into it.
double countedAmount(const QString &typed)
{
    const QByteArray text = typed.trimmed().toUtf8();
    return json::parseDecimal(std::string_view(text.constData(), size_t(text.size()))).value_or(0);
}

ShiftCountDialog::ShiftCountDialog(const ShiftQuestion &question, std::shared_ptr<ShiftAnswer> answer,
                                   QWidget *parent)
    : DialogFrame(parent, {.objectName = QStringLiteral("shiftDialog"), .title = question.title}),
      m_answer(std::move(answer)), m_amount(new ui::FormField(question.fieldName, question.fieldLabel, this))
{
    QVBoxLayout *column = body();
    column->addWidget(
        ui::wrappedLabel(question.text, ui::TextRole::body, this, QStringLiteral("dialogText")));
    m_amount->setHint(QStringLiteral("0.00"));
    m_amount->edit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(m_amount);

    // Every choice is an answer; the last one is the main one, pressed by Enter.
    for (qsizetype i = 0; i < question.choices.size(); ++i) {
        const ShiftQuestion::Choice &c = question.choices.at(i);
        const QString name = c.objectName;
        // Captures the name by value, since `question` is a reference that may not outlive the
        // constructor. The amount is read when the button is pressed.
        const auto answer = [this, name] {
            *m_answer = {name, countedAmount(m_amount->edit()->text())};
            return true;
        };
        if (i == question.choices.size() - 1) {
            addConfirmButton(c.objectName, c.label);
            setConfirmCheck(answer);
        } else {
            QPushButton *b = addButton(ui::ButtonRole::text, c.objectName, c.label);
            // These buttons do not run the confirm check, so they store the answer and accept the
            // dialog themselves, in that order.
            connect(b, &QPushButton::clicked, this, [this, answer] {
                answer();
                accept();
            });
        }
    }
    m_amount->edit()->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<ShiftAnswer> askShiftQuestion(QWidget *till, ShiftQuestion question)
{
    auto answer = std::make_shared<ShiftAnswer>();
    auto *dialog = new ShiftCountDialog(question, answer, till);
    QCoro::Task<std::optional<int>> shown = ui::showDialog(dialog);
    // QCoro tasks start at once, so showDialog has already begun when the focus is set. The lookup
    // needs a line edit whose object name is fieldName.
    dialog->findChild<QLineEdit *>(question.fieldName)->setFocus(Qt::OtherFocusReason);
    const std::optional<int> result = co_await std::move(shown);
    if (!result || *result != QDialog::Accepted)
        co_return ShiftAnswer{};
    co_return *answer;
}

} // namespace tandivo::pos
