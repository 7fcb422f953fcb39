/*
 * Passes each send request on to the matching dialog function, together with the scope held since
 * construction.
 */
#include "features/messaging/message_dialogs.h"

#include "features/messaging/messaging.h"

#include "services/scope/app_scope.h"

namespace tandivo::messaging {

QCoro::Task<> MessageDialogs::whatsapp(QWidget *context, QString message, QString phone)
{
    return whatsappDialog(context, m_scope, std::move(message), std::move(phone));
}

QCoro::Task<> MessageDialogs::email(QWidget *context, QString to, QString html, QString subject, QString text)
{
    return emailDialog(context, m_scope, std::move(to), std::move(html), std::move(subject), std::move(text));
}

void provideSendDialogs(AppScope &scope)
{
    // The factory captures nothing and uses the scope it is handed, so the object refers to that
    // scope and must not outlive it.
    scope.provide<SendDialogs>([](AppScope &s) { return std::make_unique<MessageDialogs>(s); });
}

} // namespace tandivo::messaging
