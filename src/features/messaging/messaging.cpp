#include "features/messaging/messaging.h"

#include "features/messaging/email_dialog.h"
#include "features/messaging/whatsapp_dialog.h"
#include "platform/finished_or_gone.h"
#include "services/devices/devices.h"
#include "services/messaging/messaging_service.h"
#include "services/scope/app_scope.h"

#include <QPointer>

namespace tandivo::messaging {

namespace {

// Until the dialog has finished or was destroyed with its window.
QCoro::Task<> untilClosed(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    auto ended = platform::finishedOrGone(dialog);
    dialog->open();
    co_await std::move(ended);
    if (guard)
        guard->deleteLater();
}

} // namespace

QCoro::Task<> whatsappDialog(QWidget *context, AppScope &scope, QString message, QString phone)
{
    if (!context)
        co_return;
    auto *dialog = new WhatsAppDialog(context, scope.shared<MessagingService>(),
                                      scope.devices().urlLauncher(), message, phone);
    QCoro::Task<> closed = untilClosed(dialog);
    co_await std::move(closed);
}

QCoro::Task<> emailDialog(QWidget *context, AppScope &scope, QString to, QString html, QString subject,
                          QString text)
{
    if (!context)
        co_return;
    auto *dialog = new EmailDialog(context, scope.shared<MessagingService>(), to, html, subject, text);
    QCoro::Task<> closed = untilClosed(dialog);
    co_await std::move(closed);
}

} // namespace tandivo::messaging
