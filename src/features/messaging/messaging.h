#pragma once

// Sending a document or a message to a customer, by WhatsApp or by e-mail,
// through the service (which holds the business's WhatsApp and mail
// settings). Each call opens its dialog over `context` and completes when the
// dialog has closed; the outcome is told in the snack bars of the caller's
// window, and nothing is kept or queued when a send fails. Nothing is shown
// once `context` has gone.
//
//     QCoro::Task<> sending = messaging::whatsappDialog(this, m_scope, summary, customer.phone);
//     co_await std::move(sending);

#include <QCoro/QCoroTask>

#include <QString>

class QWidget;

namespace tandivo {
class AppScope;
}

namespace tandivo::messaging {

// "Send by WhatsApp", prefilled with the message and the phone ("" for none).
QCoro::Task<> whatsappDialog(QWidget *context, AppScope &scope, QString message, QString phone);

// "Send by Email" to `to` ("" for none) with `subject`; `html` is the content
// as a page (a document, a report, a link paragraph) and `text` the same as
// plain text. The user may add a note above it.
QCoro::Task<> emailDialog(QWidget *context, AppScope &scope, QString to, QString html, QString subject,
                          QString text);

} // namespace tandivo::messaging
