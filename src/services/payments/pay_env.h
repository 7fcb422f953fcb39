#pragma once

#include "services/payments/link_senders.h"
#include "services/payments/pay_timings.h"
#include "services/payments/payment_service.h"

#include <QPointer>
#include <QWidget>

namespace tandivo::platform {
class UrlLauncher;
}

namespace tandivo::payments {

class PayPrompts;

// What a payment flow works with, taken from the scope when it starts and
// kept by value, so that the flow depends on no caller's object.
struct PayEnv
{
    // The calling screen: the flow goes on only while it is shown.
    QPointer<QWidget> screen;
    PaymentService service;
    platform::UrlLauncher *launcher = nullptr;
    // The dialogs and notes over the screen (a shared object of the scope).
    PayPrompts *prompts = nullptr;
    LinkSenders senders;
    PayTimings timings;
};

} // namespace tandivo::payments
