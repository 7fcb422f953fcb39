/*
 * Polls a payment's status behind a waiting view and turns the outcome into the dialog's result.
 * The StatusPoller reports to decide(), which ends the dialog on approval or switches to the
 * failure view. Dismissing goes through reject() to the cancel() coroutine, which asks and then
 * has the poller look one last time. m_cancelling marks that stretch and keeps decide() from
 * changing the view under it. The ways out meet in done(), which stops the poller.
 */
#include "features/payments/payment_wait_dialog.h"

#include "core/async.h"
#include "platform/url_launcher.h"
#include "shared/icons.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/labels.h"
#include "shared/ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::payments {

// m_poller is built from m_setup, not from the moved-from parameter, so m_setup must stay declared
// before m_poller.
PaymentWaitDialog::PaymentWaitDialog(QWidget *parent, WaitSetup setup)
    : DialogFrame(parent, {.objectName = QStringLiteral("paymentWaitDialog"),
                           .title = tr("Waiting for payment"),
                           .width = ui::DialogWidth::narrow}),
      m_setup(std::move(setup)), m_poller(new StatusPoller(m_setup.check, m_setup.interval, this))
{

    m_views = new QStackedWidget(this);
    auto *waiting = new QWidget;
    auto *waitColumn = new QVBoxLayout(waiting);
    waitColumn->setContentsMargins(0, 0, 0, 0);
    waitColumn->setSpacing(12);
    auto *spinner = new Spinner(36, waiting, ui::color(ui::ColorRole::primary));
    waitColumn->addWidget(spinner, 0, Qt::AlignHCenter);
    m_message = ui::wrappedLabel(m_setup.message, ui::TextRole::body, waiting, QStringLiteral("waitMessage"));
    m_message->setAlignment(Qt::AlignCenter);
    waitColumn->addWidget(m_message);
    if (m_setup.checkout) {
        QPushButton *reopen = ui::button(ui::ButtonRole::outlined, QStringLiteral("reopenCheckout"),
                                         tr("Reopen checkout"), waiting);
        // Push buttons in a dialog are auto-default, so Enter could otherwise open the checkout
        // again.
        reopen->setAutoDefault(false);
        connect(reopen, &QPushButton::clicked, this, [this] {
            if (m_setup.launcher)
                m_setup.launcher->open(*m_setup.checkout, platform::UrlLauncher::Mode::External);
        });
        waitColumn->addWidget(reopen, 0, Qt::AlignHCenter);
    }
    m_views->addWidget(waiting);

    auto *failed = new QWidget;
    auto *failColumn = new QVBoxLayout(failed);
    failColumn->setContentsMargins(0, 0, 0, 0);
    failColumn->setSpacing(12);
    failColumn->addWidget(icons::label(Glyph::errorOutline, 40, ui::color(ui::ColorRole::error), failed), 0,
                          Qt::AlignHCenter);
    m_failure = ui::wrappedLabel(QString(), ui::TextRole::body, failed, QStringLiteral("waitFailure"));
    m_failure->setAlignment(Qt::AlignCenter);
    failColumn->addWidget(m_failure);
    // Becomes index 1, which decide() switches to, so the waiting view has to be added first.
    m_views->addWidget(failed);
    body()->addWidget(m_views);

    m_checkNow = new ui::BusyButton(QStringLiteral("checkNow"), tr("Check now"), this, ui::ButtonRole::text);
    addButton(m_checkNow);
    // Cancelling asks first (reject()).
    m_cancel = addDismissButton(QStringLiteral("cancelWait"), tr("Cancel"));
    m_close = addButton(ui::ButtonRole::filled, QStringLiteral("closeWait"), tr("Close"));
    m_close->hide();
    setDefaultButton(nullptr);

    connect(m_checkNow, &QPushButton::clicked, m_poller, &StatusPoller::checkNow);
    connect(m_close, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(m_poller, &StatusPoller::checkingChanged, m_checkNow, &ui::BusyButton::setBusy);
    connect(m_poller, &StatusPoller::decided, this, &PaymentWaitDialog::decide);
    // Started last, when the signals are connected and the widgets that decide() changes exist.
    m_poller->start();
}

// Approval ends the dialog at once, even with the cancel question open. A declined or failed
// outcome is left alone during a cancel, and cancel() reads it from the poller afterwards.
void PaymentWaitDialog::decide(StatusPoller::Outcome outcome)
{
    if (outcome == StatusPoller::Outcome::approved) {
        done(Accepted);
        return;
    }
    if (m_cancelling)
        return; // the last look ends the dialog itself
    m_failure->setText(outcome == StatusPoller::Outcome::declined ? m_setup.declinedText
                                                                  : m_setup.failedText);
    m_views->setCurrentIndex(1);
    m_checkNow->hide();
    m_cancel->hide();
    m_close->show();
    setDefaultButton(m_close);
    m_close->setFocus();
}

// Once the outcome is known there is nothing left to ask, so it closes directly. While a cancel is
// running, another Escape does nothing, so a second question can't open.
void PaymentWaitDialog::reject()
{
    if (m_poller->outcome() != StatusPoller::Outcome::waiting) {
        done(Rejected);
        return;
    }
    if (!m_cancelling)
        startDetached(cancel());
}

void PaymentWaitDialog::done(int result)
{
    m_poller->stop();
    DialogFrame::done(result);
}

QCoro::Task<> PaymentWaitDialog::cancel()
{
    // The dialog may be deleted during either wait, so members are touched afterwards only if self
    // still holds.
    QPointer<PaymentWaitDialog> self(this);
    m_cancelling = true;
    m_cancel->setEnabled(false);
    ui::Question question;
    question.title = tr("Stop waiting for this payment?");
    question.message = tr("The payment is checked once more first. If the customer pays after that, "
                          "it is not recorded here.");
    question.confirmLabel = tr("Stop waiting");
    question.cancelLabel = tr("Keep waiting");
    question.destructive = true;
    QCoro::Task<bool> asked = ui::confirm(this, question);
    const bool stop = co_await std::move(asked);
    // Approved meanwhile: the dialog has ended already.
    if (!self || !isVisible())
        co_return;
    const StatusPoller::Outcome now = m_poller->outcome();
    if (!stop) {
        // Cleared before decide(), which would otherwise return early. An outcome that came while
        // the question was open is replayed here, or the view would go on showing a wait that is
        // over.
        m_cancelling = false;
        m_cancel->setEnabled(true);
        if (now != StatusPoller::Outcome::waiting)
            decide(now);
        co_return;
    }
    // Already declined or failed: a last look could add nothing.
    if (now != StatusPoller::Outcome::waiting) {
        done(Rejected);
        co_return;
    }
    // m_cancelling stays set from here on, so a refusal found by the last look doesn't switch
    // views; this coroutine ends the dialog instead.
    m_message->setText(tr("Checking the payment once more…"));
    m_checkNow->hide();
    QCoro::Task<StatusPoller::Outcome> looking = m_poller->lastLook();
    const StatusPoller::Outcome last = co_await std::move(looking);
    if (!self || !isVisible())
        co_return;
    // Declined, failed and still waiting all end as not paid.
    done(last == StatusPoller::Outcome::approved ? Accepted : Rejected);
}

} // namespace tandivo::payments
