/*
 * Builds a dialog around a one-line reason from the texts, names and limits in its setup, and
 * awaits the answer. The caller adds its explanation to the messages layout before calling
 * askReason, which opens the dialog and reads reason() for the result.
 */
#include "features/sales/document/reason_dialog.h"

#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tandivo::sales {

ReasonDialog::ReasonDialog(QWidget *parent, const ReasonDialogSetup &setup)
    : DialogFrame(parent,
                  {.objectName = setup.objectName, .title = setup.title, .width = ui::DialogWidth::wide}),
      m_messages(new QVBoxLayout), m_reason(new QLineEdit(this)), m_minLength(setup.minLength)
{
    QVBoxLayout *column = body();
    m_messages->setContentsMargins(0, 0, 0, 0);
    m_messages->setSpacing(12);
    // Added while still empty, so texts the caller inserts later appear above the reason field.
    column->addLayout(m_messages);

    column->addWidget(ui::label(setup.caption, ui::TextRole::label, this));
    m_reason->setObjectName(setup.prefix + QStringLiteral("Reason"));
    m_reason->setPlaceholderText(setup.placeholder);
    m_reason->setMaxLength(setup.maxLength);
    column->addWidget(m_reason);
    const int max = setup.maxLength;
    QLabel *count = ui::label(QStringLiteral("0/%1").arg(max), ui::TextRole::helper, this,
                              setup.prefix + QStringLiteral("Count"));
    count->setAlignment(Qt::AlignRight);
    column->addWidget(count);
    // Counts the text as typed, spaces included, while the check below uses the trimmed reason: "
    // ab  " shows 5 but counts as 2 towards the minimum.
    connect(m_reason, &QLineEdit::textChanged, count, [count, max](const QString &t) {
        count->setText(QStringLiteral("%1/%2").arg(t.size()).arg(max));
    });

    // A destructive change is not made by Enter alone.
    addDismissButton(setup.cancelName, setup.cancelLabel);
    addConfirmButton(setup.acceptName, setup.acceptLabel,
                     setup.destructive ? ui::Confirm::destructive : ui::Confirm::plain);
    // Reads the field afresh on each check. A minimum of 0 lets an empty reason through.
    setConfirmCheck([this] { return reason().size() >= m_minLength; });
    m_reason->setFocus();
}

QString ReasonDialog::reason() const
{
    return m_reason->text().trimmed();
}

QCoro::Task<std::optional<QString>> askReason(ReasonDialog *dialog)
{
    std::function<QString(const ReasonDialog &)> answerOf = &ReasonDialog::reason;
    QCoro::Task<std::optional<QString>> asking = ui::askDialog(dialog, std::move(answerOf));
    std::optional<QString> reason = co_await std::move(asking);
    co_return reason;
}

} // namespace tandivo::sales
