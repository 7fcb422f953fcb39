#pragma once

// What a payment flow asks the cashier and tells them: the dialogs and the
// snack bars of the payment feature, behind one interface so that the
// gateway needs no widget. The application provides the payment dialogs
// (src/app/shared_objects.cpp); a test may provide its own.
//
//     const std::optional<PayPrompts::HubtelWay> way =
//         co_await scope.shared<PayPrompts>().hubtelWay(screen, 12.5);
//
// Every call is made over the calling screen `screen`, which exists when it
// is made. A question ends with none when it is closed without an answer or
// the screen goes meanwhile.

#include "services/payments/payment_intent.h"
#include "services/payments/payment_requests.h"
#include "services/payments/payment_service.h"
#include "services/payments/status_poller.h"

#include <QCoro/QCoroTask>

#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <optional>

class QWidget;

namespace tandivo::platform {
class UrlLauncher;
}

namespace tandivo::payments {

// What the waiting dialog asks and says.
struct WaitSetup
{
    StatusPoller::Check check;
    std::chrono::milliseconds interval{3000};
    QString message;      // shown while waiting
    QString declinedText; // after "DECLINED"
    QString failedText;   // after "ERROR"
    // "Reopen checkout" opens it again when set.
    std::optional<QUrl> checkout;
    platform::UrlLauncher *launcher = nullptr;
};

// What the payment-link dialog shows and offers.
struct LinkSetup
{
    QString note;    // which provider's link it is
    QString message; // the text sent to the customer
    QUrl checkout;
    bool offerWhatsapp = false;
    bool offerEmail = false;
};

class PayPrompts
{
public:
    virtual ~PayPrompts() = default;

    enum class HubtelWay { prompt, checkoutPage };
    enum class LinkWay { whatsapp, email };

    // How Hubtel takes `amount`: a prompt on the customer's phone or the
    // checkout page.
    virtual QCoro::Task<std::optional<HubtelWay>> hubtelWay(QWidget *screen, double amount) = 0;

    // The mobile-money prompt: the customer's number, network and name; it
    // asks the service to prompt the phone. The started payment, or none when
    // the cashier gave up.
    virtual QCoro::Task<std::optional<PaymentIntent>> momoPrompt(QWidget *screen, PaymentService service,
                                                                 PaymentPurpose purpose, QString phone,
                                                                 std::optional<QString> name) = 0;

    // The customer's e-mail address (trimmed, with "@"), starting from `typed`.
    virtual QCoro::Task<std::optional<QString>> customerEmail(QWidget *screen, QString typed) = 0;

    // Waits for the outcome as `setup` says; true only when it was approved.
    virtual QCoro::Task<bool> awaitPayment(QWidget *screen, WaitSetup setup) = 0;

    // Shows the link to copy; the way the cashier chose to send it, or none
    // when they only copied it or closed the dialog.
    virtual QCoro::Task<std::optional<LinkWay>> offerLink(QWidget *screen, LinkSetup setup) = 0;

    // The failure as users read it, or a text of the flow's own.
    virtual void showFailure(QWidget *screen, std::exception_ptr error) = 0;
    virtual void showFailure(QWidget *screen, const QString &text) = 0;
    // A passing note ("Payment received").
    virtual void showNote(QWidget *screen, const QString &text) = 0;
};

} // namespace tandivo::payments
