#pragma once

// How a payment link reaches a customer besides the clipboard: by WhatsApp
// or by e-mail, through the send dialogs of the messaging feature. The
// application fills these in (a shared object of the scope); while one is
// empty the payment-link dialog does not offer it.

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>

class QWidget;

namespace tandivo::payments {

struct LinkSenders
{
    // The WhatsApp send dialog, prefilled with the message and the phone.
    std::function<QCoro::Task<>(QWidget *context, QString message, QString phone)> whatsapp;
    // The e-mail send dialog, addressed to `to`, with the HTML and plain bodies.
    std::function<QCoro::Task<>(QWidget *context, QString to, QString html, QString subject, QString text)>
        email;
};

} // namespace tandivo::payments
