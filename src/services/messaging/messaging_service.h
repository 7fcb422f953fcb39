#pragma once

// Messages to customers sent by the service, which holds the business's
// WhatsApp and mail settings. Nothing is queued or kept: a failure (the
// service's refusal, ApiException; no answer, OfflineException) reaches the
// caller and the message is gone.
//
//     MessagingService &messaging = scope.shared<MessagingService>();
//     co_await messaging.sendWhatsApp(to, text);

#include <QCoro/QCoroTask>

#include <QString>

namespace tandivo {

class ApiClient;

struct EmailMessage
{
    QString to;
    QString subject;
    // The same content twice: as a page and as plain text.
    QString html;
    QString text;
};

struct MessagingOptions
{
    // The host of WhatsApp's click-to-chat links.
    QString chatHost = QStringLiteral("wa.me");
};

class MessagingService
{
public:
    using Options = MessagingOptions;

    explicit MessagingService(ApiClient &api, Options options = {});

    // POST "/messaging/whatsapp" {"to", "body"}, sent as given.
    QCoro::Task<> sendWhatsApp(QString to, QString body);
    // POST "/messaging/email" {"to", "subject", "html", "text"}, sent as given.
    QCoro::Task<> sendEmail(EmailMessage message);

    const QString &chatHost() const { return m_options.chatHost; }

private:
    ApiClient &m_api;
    Options m_options;
};

} // namespace tandivo
