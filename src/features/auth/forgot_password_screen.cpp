/*
 * Runs a password reset on one form in two stages, told apart by m_codeSent. The main button
 * starts sendCode() in the first stage and submit() in the second; both are coroutines that set
 * m_busy, wait for the session and then show the outcome. refresh() derives the visible fields,
 * labels and enabled states from those two flags, so a change to either has to be followed by it.
 */
#include "features/auth/forgot_password_screen.h"

#include "features/auth/busy_button.h"
#include "features/auth/form_checks.h"
#include "features/auth/form_failure.h"
#include "features/auth/form_field.h"
#include "features/auth/form_page.h"
#include "features/auth/password_toggle.h"
#include "services/session/session.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/navigator.h"

#include "core/async.h"
#include "core/json_convert.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::auth {

namespace {

constexpr int kResetPageWidth = 380;
constexpr int kResetCodeLength = 6;
constexpr int kServiceUnavailable = 503;
// Both styles are pasted in front of further declarations in setMessage, so each must end with a
// semicolon.
const QString kErrorBox = QStringLiteral("background: #FDECEA; color: #B71C1C;");
const QString kWarningBox = QStringLiteral("background: #FFF3E0; color: #E65100;");

} // namespace

ForgotPasswordScreen::ForgotPasswordScreen(AppScope &scope, QString initialEmail,
                                           std::function<void(bool)> onDone, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("forgotPasswordScreen"));
    // The form has to be built first: refresh() and the focus proxy use the widgets it creates.
    buildForm(layoutFormPage(this, tr("Reset your password"), kResetPageWidth), initialEmail);
    refresh();
    setFocusProxy(m_email);
}

void ForgotPasswordScreen::buildForm(QVBoxLayout *c, const QString &initialEmail)
{
    QWidget *column = c->parentWidget();
    m_intro = formLabel(QStringLiteral("intro"), QString(), QStringLiteral("color: #757575;"), column);
    c->addWidget(m_intro);

    m_email = new FormField(QStringLiteral("email"), tr("Email"), column);
    m_email->edit()->setText(initialEmail);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_code = new FormField(QStringLiteral("code"), tr("Code from the email"), column);
    m_code->edit()->setMaxLength(kResetCodeLength);
    // The hint only suggests an on-screen keyboard and does not reject other characters; the
    // length limit above does hold for typed and pasted text.
    m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_password = new FormField(QStringLiteral("newPassword"), tr("New password"), column);
    m_password->setHelper(tr("At least 6 characters"));
    m_confirm = new FormField(QStringLiteral("confirmPassword"), tr("Confirm new password"), column);
    new PasswordToggle(m_password->edit(), {m_confirm->edit()});
    for (FormField *f : {m_email, m_code, m_password, m_confirm})
        c->addWidget(f);

    m_info = formLabel(QStringLiteral("info"), QString(), QStringLiteral("color: #2E7D32; font-size: 13px;"),
                       column);
    m_info->hide();
    c->addWidget(m_info);
    m_message = formLabel(QStringLiteral("message"), QString(), QString(), column);
    m_message->setMargin(12);
    m_message->hide();
    c->addWidget(m_message);

    m_main = new BusyButton(QStringLiteral("main"), QString(), column);
    m_main->setMinimumHeight(48);
    connect(m_main, &QPushButton::clicked, this, [this] {
        if (m_busy)
            return;
        // The stage is read at the click, so one button serves both stages without being
        // reconnected.
        startDetached(m_codeSent ? submit() : sendCode());
    });
    c->addWidget(m_main);

    m_sendAnother = linkButton(QStringLiteral("sendAnother"), tr("Send another code"), column);
    connect(m_sendAnother, &QPushButton::clicked, this, [this] { startDetached(sendCode()); });
    c->addWidget(m_sendAnother, 0, Qt::AlignHCenter);
    m_back = linkButton(QStringLiteral("backToSignIn"), tr("Back to sign in"), column);
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
    });
    c->addWidget(m_back, 0, Qt::AlignHCenter);
    c->addStretch(1);
}

// Asks for a reset code, for the first time or again. A failed repeat leaves m_codeSent true, so
// the user stays in the second stage and can still enter a code received earlier.
QCoro::Task<> ForgotPasswordScreen::sendCode()
{
    // "Send another code" calls this directly, without the check the main button makes, so the
    // guard against a second request has to stand here too.
    if (m_busy)
        co_return;
    const QString email = m_email->text().trimmed();
    // A light check that catches empty or plainly mistyped input before a request is made.
    if (!email.contains(u'@')) {
        setMessage(tr("Enter the email address you sign in with."));
        co_return;
    }
    m_busy = true;
    setMessage(std::nullopt);
    showText(m_info, std::nullopt);
    refresh();

    // The screen can be destroyed while the request runs. The pointer lives in the coroutine's own
    // frame and turns null then, so it must be tested after the wait before any member is touched.
    QPointer<ForgotPasswordScreen> self(this);
    const Attempt<boost::json::object> asked =
        co_await attempt(m_scope.session().requestPasswordReset(email));
    if (!self)
        co_return;
    if (const std::optional<boost::json::object> &reply = asked.result) {
        m_codeSent = true;
        const boost::json::value *message = reply->if_contains("message");
        // A missing message, or one that is not a string, counts as empty and gives way to the
        // default sentence.
        const QString said =
            message && message->is_string() ? json::toQString(message->get_string()) : QString();
        // The added sentence starts with a blank because it follows directly on the service's
        // text: "Code sent." becomes "Code sent. It expires in 15 minutes."
        showText(m_info,
                 (said.isEmpty() ? tr("If that email has an account, we've sent it a reset code.") : said) +
                     tr(" It expires in 15 minutes."));
    } else {
        // Only a refusal with status 503 gets the warning colours. A failure without a status
        // compares unequal to 503 and is shown as an error.
        setMessage(failureText(asked.failure, tr("Could not request a reset: ")),
                   refusalStatus(asked.failure) == kServiceUnavailable);
    }
    m_busy = false;
    refresh();
}

QCoro::Task<> ForgotPasswordScreen::submit()
{
    if (m_busy)
        co_return;
    const QString password = m_password->text();
    // Checked before m_busy is set, so a mistake in the form leaves the button usable and costs no
    // request.
    if (const std::optional<QString> problem =
            newPasswordProblem(m_code->text(), password, m_confirm->text())) {
        setMessage(problem);
        co_return;
    }
    m_busy = true;
    setMessage(std::nullopt);
    refresh();

    QPointer<ForgotPasswordScreen> self(this);
    // The code is trimmed just as the check trims it, while the password goes out exactly as
    // typed.
    const Failure failure = co_await attempt(
        m_scope.session().resetPassword(m_email->text().trimmed(), m_code->text().trimmed(), password));
    if (!self)
        co_return;
    if (!failure) {
        // The callback is copied out of the member so that it can still be called after pop(),
        // whatever becomes of this screen.
        const std::function<void(bool)> onDone = m_onDone;
        if (Navigator *nav = Navigator::of(this))
            nav->pop(); // this screen goes once control returns to the event loop
        if (onDone)
            onDone(true);
        // m_busy stays true on this path, so a further click cannot submit the same code again
        // while the screen is closing.
        co_return;
    }
    setMessage(failureText(failure.error, tr("Could not reset: ")));
    m_busy = false;
    refresh();
}

void ForgotPasswordScreen::refresh()
{
    m_intro->setText(m_codeSent ? tr("Check your email for a 6-digit code, then choose a new password.")
                                : tr("Enter the email address you sign in with and we'll send you a code."));
    // The address is locked once a code was sent, because submit() and a repeated sendCode() both
    // read it from this field and the code has to be used with the address it went to.
    m_email->edit()->setEnabled(!m_codeSent);
    for (QWidget *w : {static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_password),
                       static_cast<QWidget *>(m_confirm), static_cast<QWidget *>(m_sendAnother)})
        w->setVisible(m_codeSent);
    m_main->setLabel(m_codeSent ? tr("Set new password") : tr("Send reset code"));
    // The label is set first, but setBusy() hides it while a request runs and brings back the
    // latest one afterwards.
    m_main->setBusy(m_busy);
    m_sendAnother->setEnabled(!m_busy);
    m_back->setEnabled(!m_busy);
}

void ForgotPasswordScreen::setMessage(std::optional<QString> message, bool warning)
{
    showText(m_message, message);
    m_message->setProperty("warning", warning);
    // The selector matches the object name given in buildForm; renaming the label there would lose
    // the box's style. The sheet is set on each call because the same label serves errors and
    // warnings.
    m_message->setStyleSheet(QStringLiteral("QLabel#message { %1 border-radius: 8px; font-size: 13px; }")
                                 .arg(warning ? kWarningBox : kErrorBox));
}

} // namespace tandivo::auth
