#pragma once

// A question that asks why before a recorded document changes for good: a
// title, what the change does (the caller adds it to messages()), a one-line
// reason with its "n/max" counter, and the buttons to give up or go on.
// The reason is trimmed; "go on" does nothing while it is shorter than
// `minLength`.
//
//     auto *dialog = new ReasonDialog(this, ReasonDialogSetup{...});
//     dialog->messages()->addWidget(ui::wrappedLabel(tr("What it does"), ui::TextRole::body, dialog));
//     std::optional<QString> reason = co_await askReason(dialog);

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace tandivo::sales {

struct ReasonDialogSetup
{
    // Object names: the dialog's, then "<prefix>Reason", "<prefix>Count" and
    // the two buttons' own.
    QString objectName;
    QString prefix;
    QString title;
    QString caption;
    QString placeholder;
    QString cancelName;
    QString cancelLabel;
    QString acceptName;
    QString acceptLabel;
    int maxLength = 300;
    int minLength = 0;
    bool destructive = false;
};

class ReasonDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    ReasonDialog(QWidget *parent, const ReasonDialogSetup &setup);

    // Where the texts between the title and the reason go.
    QVBoxLayout *messages() const { return m_messages; }
    // The trimmed reason.
    QString reason() const;

private:
    QVBoxLayout *m_messages;
    QLineEdit *m_reason;
    int m_minLength;
};

// Opens `dialog` (taken over) and answers its reason once accepted, none
// when the user gave up or the dialog went.
QCoro::Task<std::optional<QString>> askReason(ReasonDialog *dialog);

} // namespace tandivo::sales
