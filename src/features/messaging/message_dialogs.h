#pragma once

// The send dialogs as the scope's SendDialogs (services/messaging/send_dialogs.h),
// for the features that offer to send.
//
//     messaging::provideSendDialogs(scope); // once, before the first send

#include "services/messaging/send_dialogs.h"

namespace tandivo {
class AppScope;
}

namespace tandivo::messaging {

class MessageDialogs final : public SendDialogs
{
public:
    // The scope must outlive the dialogs' calls.
    explicit MessageDialogs(AppScope &scope) : m_scope(scope) {}

    QCoro::Task<> whatsapp(QWidget *context, QString message, QString phone) override;
    QCoro::Task<> email(QWidget *context, QString to, QString html, QString subject, QString text) override;

private:
    AppScope &m_scope;
};

// Registers the send dialogs as the scope's SendDialogs.
void provideSendDialogs(AppScope &scope);

} // namespace tandivo::messaging
