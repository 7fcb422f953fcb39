#pragma once

// The payment dialogs as the gateway's prompts (services/payments/pay_prompts.h):
// each question opens its dialog over the calling screen and is answered
// when the dialog ends; failures and notes show in the screen's snack bars.
//
//     payments::providePaymentDialogs(scope); // once, before the first payment

#include "services/payments/pay_prompts.h"

namespace tandivo {
class AppScope;
}

namespace tandivo::payments {

class PaymentDialogs final : public PayPrompts
{
public:
    QCoro::Task<std::optional<HubtelWay>> hubtelWay(QWidget *screen, double amount) override;
    QCoro::Task<std::optional<PaymentIntent>> momoPrompt(QWidget *screen, PaymentService service,
                                                         PaymentPurpose purpose, QString phone,
                                                         std::optional<QString> name) override;
    QCoro::Task<std::optional<QString>> customerEmail(QWidget *screen, QString typed) override;
    QCoro::Task<bool> awaitPayment(QWidget *screen, WaitSetup setup) override;
    QCoro::Task<std::optional<LinkWay>> offerLink(QWidget *screen, LinkSetup setup) override;
    void showFailure(QWidget *screen, std::exception_ptr error) override;
    void showFailure(QWidget *screen, const QString &text) override;
    void showNote(QWidget *screen, const QString &text) override;
};

// Registers the payment dialogs as the scope's PayPrompts.
void providePaymentDialogs(AppScope &scope);

} // namespace tandivo::payments
