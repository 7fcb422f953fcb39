#pragma once

// What the send dialogs do once the user has chosen, without the dialogs:
// the recipient check, the request, and opening the user's own WhatsApp.

#include "services/messaging/messaging_service.h"

#include <QCoro/QCoroTask>

#include <QString>

#include <optional>

namespace tandivo::platform {
class UrlLauncher;
}

namespace tandivo::messaging {

struct SendOutcome
{
    enum class Kind {
        noRecipient, // nothing was sent
        sent,
        failed,
    };
    Kind kind;
    // The trimmed recipient.
    QString recipient;
    // When failed: the failure as users read it (ui::userMessage).
    QString error;
};

// POST "/messaging/whatsapp" to the trimmed recipient, the message as typed.
QCoro::Task<SendOutcome> sendWhatsApp(MessagingService &service, QString to, QString message);

// POST "/messaging/email" of a composed e-mail (composeEmail).
QCoro::Task<SendOutcome> sendEmail(MessagingService &service, EmailMessage message);

// Hands the click-to-chat link to the user's WhatsApp (an outside
// application). The text to show when that fails, or none.
std::optional<QString> openWhatsApp(platform::UrlLauncher &launcher, const QString &chatHost,
                                    const QString &phone, const QString &message);

} // namespace tandivo::messaging
