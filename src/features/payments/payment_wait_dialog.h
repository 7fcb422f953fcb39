#pragma once

#include "services/payments/pay_prompts.h"
#include "services/payments/status_poller.h"
#include "shared/ui/dialog_frame.h"

#include <QCoro/QCoroTask>

#include <QUrl>

#include <chrono>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tandivo::platform {
class UrlLauncher;
}
namespace tandivo::ui {
class BusyButton;
}

namespace tandivo::payments {

// "Waiting for payment": asks the service every interval, and on "Check now",
// until the payment is approved (the dialog ends accepted), declined or
// failed (it says so and offers "Close"). "Cancel" asks first, then looks
// once more, so that a payment approved at that moment still counts as paid.
class PaymentWaitDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    PaymentWaitDialog(QWidget *parent, WaitSetup setup);

    StatusPoller &poller() const { return *m_poller; }

    // Escape and the window's close button cancel as "Cancel" does.
    void reject() override;
    void done(int result) override;

private:
    QCoro::Task<> cancel();
    void decide(StatusPoller::Outcome outcome);

    WaitSetup m_setup;
    StatusPoller *m_poller;
    QStackedWidget *m_views;
    QLabel *m_message;
    QLabel *m_failure;
    ui::BusyButton *m_checkNow;
    QPushButton *m_cancel;
    QPushButton *m_close;
    bool m_cancelling = false;
};

} // namespace tandivo::payments
