#pragma once

// "Send by WhatsApp": the recipient and the message, sent by the service or
// handed to the user's own WhatsApp. The dialog stays open while the message
// goes out (its buttons disabled) and keeps what was typed when a send
// fails; it closes once the message is sent or WhatsApp is opened. Cancelled
// while the message goes out, it closes at once and the caller's window
// still says how the send ended.
//
// Object names: "whatsappDialog"; the fields "to" and "message"; the buttons
// "cancel", "openWhatsApp" and "send".

#include <QCoro/QCoroTask>

#include "shared/ui/dialog_frame.h"

#include <QPointer>

class QPushButton;

namespace tandivo {
class MessagingService;
}
namespace tandivo::platform {
class UrlLauncher;
}
namespace tandivo::ui {
class BusyButton;
class FormField;
} // namespace tandivo::ui

namespace tandivo::messaging {

class WhatsAppDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // Messages show in the window of `context`, which the dialog is a child of.
    WhatsAppDialog(QWidget *context, MessagingService &service, platform::UrlLauncher &launcher,
                   const QString &message, const QString &phone);

private:
    // The trimmed recipient, or none after saying that one is needed.
    std::optional<QString> recipient();
    QString message() const;
    QCoro::Task<> send();
    // Closes the dialog once WhatsApp has the message; else says why and stays.
    void openWhatsApp(const QString &to);

    QPointer<QWidget> m_context;
    MessagingService &m_service;
    platform::UrlLauncher &m_launcher;
    ui::FormField *m_to;
    ui::FormField *m_message;
    QPushButton *m_open;
};

} // namespace tandivo::messaging
