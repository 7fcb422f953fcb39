/*
 * Shows the payment flows' dialogs and messages and turns how each dialog ended into a typed
 * answer. The methods that ask follow one path: build the dialog over the screen, run it, compare
 * its result code, and read any further data while the dialog is still held. A cancelled dialog
 * and one that vanished with its screen give the same answer, none or false.
 */
#include "features/payments/payment_dialogs.h"

#include "features/payments/customer_email_dialog.h"
#include "features/payments/hubtel_method_dialog.h"
#include "features/payments/momo_prompt_dialog.h"
#include "features/payments/payment_link_dialog.h"
#include "features/payments/payment_wait_dialog.h"

#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/snack_bar.h"
#include "shared/ui/dialog_answer.h"

namespace tandivo::payments {

QCoro::Task<std::optional<PayPrompts::HubtelWay>> PaymentDialogs::hubtelWay(QWidget *screen, double amount)
{
    ui::DialogRun<HubtelMethodDialog> method(new HubtelMethodDialog(screen, amount));
    // An empty optional equals no code, so a dialog that went away falls through to none, as a
    // rejected one does.
    const std::optional<int> chosen = co_await method.run();
    if (chosen == HubtelMethodDialog::prompt)
        co_return HubtelWay::prompt;
    if (chosen == HubtelMethodDialog::checkoutPage)
        co_return HubtelWay::checkoutPage;
    co_return std::nullopt;
}

QCoro::Task<std::optional<PaymentIntent>> PaymentDialogs::momoPrompt(QWidget *screen, PaymentService service,
                                                                     PaymentPurpose purpose, QString phone,
                                                                     std::optional<QString> name)
{
    ui::DialogRun<MomoPromptDialog> prompt(new MomoPromptDialog(
        screen, std::move(service), std::move(purpose), std::move(phone), std::move(name)));
    const std::optional<int> result = co_await prompt.run();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    // Copied out here, before the runner leaves scope and the dialog it holds can go.
    co_return prompt->intent();
}

QCoro::Task<std::optional<QString>> PaymentDialogs::customerEmail(QWidget *screen, QString typed)
{
    ui::DialogRun<CustomerEmailDialog> asked(new CustomerEmailDialog(screen, typed));
    const std::optional<int> result = co_await asked.run();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    // Already trimmed, and checked for "@" before the dialog was accepted.
    co_return asked->email();
}

QCoro::Task<bool> PaymentDialogs::awaitPayment(QWidget *screen, WaitSetup setup)
{
    ui::DialogRun<PaymentWaitDialog> wait(new PaymentWaitDialog(screen, std::move(setup)));
    const std::optional<int> result = co_await wait.run();
    // False says only that the wait did not end accepted; a screen closed under the dialog gives
    // it too.
    co_return result == QDialog::Accepted;
}

QCoro::Task<std::optional<PayPrompts::LinkWay>> PaymentDialogs::offerLink(QWidget *screen, LinkSetup setup)
{
    ui::DialogRun<PaymentLinkDialog> link(new PaymentLinkDialog(screen, std::move(setup)));
    const std::optional<int> choice = co_await link.run();
    if (choice == PaymentLinkDialog::whatsapp)
        co_return LinkWay::whatsapp;
    if (choice == PaymentLinkDialog::email)
        co_return LinkWay::email;
    co_return std::nullopt;
}

// Takes the error itself and leaves its wording to the snack bar; the other overload shows a
// finished text.
void PaymentDialogs::showFailure(QWidget *screen, std::exception_ptr error)
{
    showErrorSnackBar(screen, error);
}

void PaymentDialogs::showFailure(QWidget *screen, const QString &text)
{
    showErrorSnackBar(screen, text);
}

void PaymentDialogs::showNote(QWidget *screen, const QString &text)
{
    SnackBar::show(screen, text);
}

void providePaymentDialogs(AppScope &scope)
{
    // The factory is given to the scope under the PayPrompts type, so flows can ask for that type
    // and need not know these dialogs.
    scope.provide<PayPrompts>([](AppScope &) { return std::make_unique<PaymentDialogs>(); });
}

} // namespace tandivo::payments
