/*
 * Opens the two send dialogs over a caller's window and waits for them to close. Each function
 * takes the messaging service from the scope, builds its dialog with the context and awaits it;
 * the closing result is dropped, since the dialogs report how a send went themselves.
 */
#include "features/messaging/messaging.h"

#include "features/messaging/email_dialog.h"
#include "features/messaging/whatsapp_dialog.h"
#include "services/devices/devices.h"
#include "services/messaging/messaging_service.h"
#include "services/scope/app_scope.h"
#include "shared/ui/dialog_answer.h"

namespace tandivo::messaging {

QCoro::Task<> whatsappDialog(QWidget *context, AppScope &scope, QString message, QString phone)
{
    // Without a window there is nothing to open over, so the task completes at once.
    if (!context)
        co_return;
    auto *dialog = new WhatsAppDialog(context, scope.shared<MessagingService>(),
                                      scope.devices().urlLauncher(), message, phone);
    QCoro::Task<std::optional<int>> closed = ui::showDialog(dialog);
    co_await std::move(closed);
}

QCoro::Task<> emailDialog(QWidget *context, AppScope &scope, QString to, QString html, QString subject,
                          QString text)
{
    if (!context)
        co_return;
    auto *dialog = new EmailDialog(context, scope.shared<MessagingService>(), to, html, subject, text);
    QCoro::Task<std::optional<int>> closed = ui::showDialog(dialog);
    co_await std::move(closed);
}

} // namespace tandivo::messaging
