#pragma once

// "Send by Email": the recipient, the subject and an optional note above the
// document, sent by the service. The dialog stays open while the e-mail goes
// out (its buttons disabled) and keeps what was typed when the send fails;
// it closes once the e-mail is sent. Cancelled while the e-mail goes out, it
// closes at once and the caller's window still says how the send ended.
//
// Object names: "emailDialog"; the fields "to", "subject" and "note"; the
// buttons "cancel" and "send".

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <QPointer>

class QPushButton;

namespace tandivo {
class MessagingService;
}
namespace tandivo::ui {
class BusyButton;
class FormField;
} // namespace tandivo::ui

namespace tandivo::messaging {

class EmailDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `html` and `text` are the content, as a page and as plain text.
    // Messages show in the window of `context`, which the dialog is a child of.
    EmailDialog(QWidget *context, MessagingService &service, const QString &to, const QString &html,
                const QString &subject, const QString &text);

private:
    QCoro::Task<> send();

    QPointer<QWidget> m_context;
    MessagingService &m_service;
    QString m_html;
    QString m_text;
    ui::FormField *m_to;
    ui::FormField *m_subject;
    ui::FormField *m_note;
};

} // namespace tandivo::messaging
