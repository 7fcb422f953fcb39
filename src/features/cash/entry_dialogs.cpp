/*
 * Asks for one line of text in two dialogs: the reason for correcting an expense and the name of a
 * new category. Both fill the same private dialog class with their own texts and rules, wait for
 * it and return the trimmed text, or nothing when it is dismissed.
 */
#include "features/cash/entry_dialogs.h"

#include "shared/ui/dialog_answer.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/form_field.h"
#include "shared/ui/labels.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace tandivo::cash {

namespace {

QString trEntry(const char *text)
{
    return QCoreApplication::translate("tandivo::cash", text);
}

// The upper limit is set on the field and shown in the counter, while the lower one is tested on
// the trimmed text when confirming.
constexpr int kMaxReason = 300;
constexpr int kMinReason = 3;

// One text field under a title; accepted with its trimmed text.
class TextDialog : public ui::DialogFrame
{
public:
    TextDialog(QWidget *parent, const ui::DialogSetup &setup, const QString &fieldName, const QString &label)
        : DialogFrame(parent, setup), m_field(new ui::FormField(fieldName, label))
    {}

    QString text() const { return m_field->edit()->text().trimmed(); }
    ui::FormField *field() const { return m_field; }

private:
    // Created without a parent; it gets one when the caller adds it to the body, which both
    // functions below do.
    ui::FormField *m_field;
};

} // namespace

// A kept reason comes from a try that got no answer. It is shown but locked, so that the repeat
// carries the same text as the first try.
QCoro::Task<std::optional<QString>> askCorrectionReason(QWidget *parent, std::optional<QString> kept)
{
    auto *dialog = new TextDialog(parent,
                                  {.objectName = QStringLiteral("correctionDialog"),
                                   .title = trEntry("Correct this expense"),
                                   .width = ui::DialogWidth::wide},
                                  QStringLiteral("correctionReason"), trEntry("Reason"));
    dialog->body()->addWidget(ui::wrappedLabel(
        trEntry("The original entry stays in the book and is marked corrected. An equal entry the other way cancels "
                "it, and a new one is added with what you have entered — so every total stays right."),
        ui::TextRole::helper, dialog));
    QLineEdit *edit = dialog->field()->edit();
    edit->setPlaceholderText(trEntry("e.g. paid 50, entered as 500"));
    edit->setMaxLength(kMaxReason);
    // Shows the raw length, so 7 typed characters read "7/300", with blanks at the ends counted
    // too.
    auto updateCounter = [field = dialog->field(), edit] {
        field->setHelper(QStringLiteral("%1/%2").arg(edit->text().size()).arg(kMaxReason));
    };
    updateCounter();
    QObject::connect(edit, &QLineEdit::textChanged, dialog, updateCounter);
    if (kept) {
        // Filling the field runs the counter, so the explanation has to be set afterwards. It then
        // stays, since a locked field gets no more typing.
        edit->setText(*kept);
        edit->setReadOnly(true);
        dialog->field()->setHelper(trEntry(
            "The last try got no answer: it goes again with this reason, so the service records it once."));
    }
    dialog->body()->addWidget(dialog->field());
    dialog->addDismissButton(QStringLiteral("cancelCorrection"), trEntry("Cancel"));
    dialog->addConfirmButton(QStringLiteral("confirmCorrection"), trEntry("Correct it"));
    // Blanks do not help to reach the minimum: "ab " counts as 2 and is refused, "abc" is
    // accepted.
    dialog->setConfirmCheck([dialog] { return dialog->text().size() >= kMinReason; });
    edit->setFocus(Qt::OtherFocusReason);
    std::function<QString(const TextDialog &)> answerOf = &TextDialog::text;
    co_return co_await ui::askDialog(dialog, std::move(answerOf));
}

QCoro::Task<std::optional<QString>> askCategoryName(QWidget *parent, std::optional<QString> parentName)
{
    auto *dialog = new TextDialog(
        parent,
        {.objectName = QStringLiteral("categoryNameDialog"),
         .title = parentName ? trEntry("New sub-category in %1").arg(*parentName) : trEntry("New category"),
         .width = ui::DialogWidth::narrow},
        QStringLiteral("categoryName"), trEntry("Name"));
    dialog->body()->addWidget(dialog->field());
    dialog->addDismissButton(QStringLiteral("cancelCategoryName"), trEntry("Cancel"));
    dialog->addConfirmButton(QStringLiteral("addCategoryName"), trEntry("Add"));
    QLineEdit *edit = dialog->field()->edit();
    // textEdited fires for the user's typing and not for setText(), so the correction below does
    // not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, dialog, [edit](const QString &text) {
        // Each sentence starts with a capital.
        QString fixed = text;
        bool start = true;
        // Digits and blanks leave the start open: "fuel. tolls" becomes "Fuel. Tolls", and "3
        // cars" becomes "3 Cars".
        for (QChar &c : fixed) {
            if (start && c.isLetter()) {
                c = c.toUpper();
                start = false;
            } else if (c == u'.' || c == u'!' || c == u'?') {
                start = true;
            }
        }
        if (fixed != text) {
            // setText() moves the cursor to the end, which would disturb typing in the middle. The
            // old position still fits because letters are replaced one for one.
            const int at = edit->cursorPosition();
            edit->setText(fixed);
            edit->setCursorPosition(at);
        }
    });
    edit->setFocus(Qt::OtherFocusReason);
    std::function<QString(const TextDialog &)> answerOf = &TextDialog::text;
    const std::optional<QString> name = co_await ui::askDialog(dialog, std::move(answerOf));
    // There is no confirm check here, so a blank name can be accepted; the caller gets the same
    // empty result as for a dismissal.
    if (!name || name->isEmpty())
        co_return std::nullopt;
    co_return name;
}

} // namespace tandivo::cash
