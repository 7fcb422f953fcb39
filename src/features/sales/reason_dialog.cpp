/*
 * Asks for a written reason of a minimum length before a change goes ahead. The constructor builds
 * the form from a setup, tryAccept() is the gate that the accept button and, where allowed, Enter
 * go through, and askReason() shows the dialog and returns reason() as the answer.
 */
#include "features/sales/reason_dialog.h"

#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/labels.h"
#include "shared/ui/rows.h"
#include "shared/ui/theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::sales {

ReasonDialog::ReasonDialog(QWidget *parent, const ReasonDialogSetup &setup)
    : QDialog(parent), m_body(new QVBoxLayout), m_reason(new QLineEdit(this)),
      m_accept(ui::button(ui::ButtonRole::filled, setup.acceptName, setup.acceptLabel, this)),
      m_minLength(setup.minLength)
{
    setObjectName(setup.objectName);
    setWindowTitle(setup.title);
    setMinimumWidth(420);
    setMaximumWidth(560);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    column->addWidget(ui::wrappedLabel(setup.title, ui::TextRole::title, this));
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    // m_body is still empty at this point; whatever is added to it later appears between the title
    // and the caption.
    column->addLayout(m_body);

    column->addWidget(ui::label(setup.caption, ui::TextRole::label, this));
    m_reason->setObjectName(setup.prefix + QStringLiteral("Reason"));
    m_reason->setPlaceholderText(setup.placeholder);
    m_reason->setMaxLength(setup.maxLength);
    column->addWidget(m_reason);
    // Copied because the lambda below outlives `setup`, which is only a reference.
    const int max = setup.maxLength;
    QLabel *count = ui::label(QStringLiteral("0/%1").arg(max), ui::TextRole::helper, this,
                              setup.prefix + QStringLiteral("Count"));
    count->setAlignment(Qt::AlignRight);
    column->addWidget(count);
    // Counts the raw text, as the field's maximum length does, while reason() trims: "  ab " shows
    // 5 but counts as 2 when accepting.
    connect(m_reason, &QLineEdit::textChanged, count, [count, max](const QString &t) {
        count->setText(QStringLiteral("%1/%2").arg(t.size()).arg(max));
    });

    QPushButton *cancel = ui::button(ui::ButtonRole::text, setup.cancelName, setup.cancelLabel, this);
    if (setup.destructive)
        ui::setTone(m_accept, ui::Tone::error);
    // Push buttons in a dialog are auto-default, so without this Enter could press whichever of
    // the two has the focus.
    cancel->setAutoDefault(false);
    m_accept->setAutoDefault(false);
    // A destructive change is not made by Enter alone.
    m_accept->setDefault(!setup.destructive);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_accept, &QPushButton::clicked, this, &ReasonDialog::tryAccept);
    if (!setup.destructive)
        connect(m_reason, &QLineEdit::returnPressed, this, &ReasonDialog::tryAccept);
    column->addWidget(ui::buttonRow({cancel, m_accept}, Qt::AlignRight));
    m_reason->setFocus();
}

QString ReasonDialog::reason() const
{
    return m_reason->text().trimmed();
}

// A reason that is too short leaves the dialog open. With a minimum of 3, " ab " is trimmed to 2
// characters and does not pass; with 0 an empty reason does.
void ReasonDialog::tryAccept()
{
    if (reason().size() >= m_minLength)
        accept();
}

QCoro::Task<std::optional<QString>> askReason(ReasonDialog *dialog)
{
    std::function<QString(const ReasonDialog &)> answerOf = &ReasonDialog::reason;
    QCoro::Task<std::optional<QString>> asking = ui::askDialog(dialog, std::move(answerOf));
    std::optional<QString> reason = co_await std::move(asking);
    co_return reason;
}

} // namespace tandivo::sales
