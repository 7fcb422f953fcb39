#pragma once

// Sending to a customer by WhatsApp or e-mail through the send dialogs of the
// messaging feature, for the features that offer it (a document's "Email",
// a payment link). The application provides them (src/app/shared_objects.cpp);
// a test may provide its own.
//
//     QCoro::Task<> sending = scope.shared<messaging::SendDialogs>().whatsapp(this, summary, phone);
//
// Each call opens its dialog over `context` and completes when the dialog
// has closed; the outcome shows in the snack bars of the caller's window, and
// nothing is kept or queued when a send fails. Nothing is shown once
// `context` has gone.

#include <QCoro/QCoroTask>

#include <QString>

class QWidget;

namespace tandivo::messaging {

class SendDialogs
{
public:
    virtual ~SendDialogs() = default;

    // "Send by WhatsApp", prefilled with the message and the phone ("" for none).
    virtual QCoro::Task<> whatsapp(QWidget *context, QString message, QString phone) = 0;

    // "Send by Email" to `to` ("" for none) with `subject`; `html` is the
    // content as a page (a document, a report, a link paragraph) and `text`
    // the same as plain text. The user may add a note above it.
    virtual QCoro::Task<> email(QWidget *context, QString to, QString html, QString subject,
                                QString text) = 0;
};

} // namespace tandivo::messaging
