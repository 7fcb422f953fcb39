#include "features/auth/forgot_password_screen.h"

#include "features/auth/form_checks.h"
#include "features/auth/password_toggle.h"
#include "services/session/auth_service.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/notice.h"

#include "core/async.h"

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

} // namespace

ForgotPasswordScreen::ForgotPasswordScreen(AppScope &scope, QString initialEmail,
                                           std::function<void(bool)> onDone, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("forgotPasswordScreen"));
    buildForm(ui::layoutFormPage(this, tr("Reset your password"), kResetPageWidth).column, initialEmail);
    refresh();
    setFocusProxy(m_email);
}

void ForgotPasswordScreen::buildForm(QVBoxLayout *c, const QString &initialEmail)
{
    QWidget *column = c->parentWidget();
    m_intro = ui::wrappedLabel(QString(), ui::TextRole::subtitle, column, QStringLiteral("intro"));
    c->addWidget(m_intro);

    m_email = new ui::FormField(QStringLiteral("email"), tr("Email"), column);
    m_email->edit()->setText(initialEmail);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_code = new ui::FormField(QStringLiteral("code"), tr("Code from the email"), column);
    m_code->edit()->setMaxLength(kResetCodeLength);
    m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_password = new ui::FormField(QStringLiteral("newPassword"), tr("New password"), column);
    m_password->setHelper(tr("At least 6 characters"));
    m_confirm = new ui::FormField(QStringLiteral("confirmPassword"), tr("Confirm new password"), column);
    new PasswordToggle(m_password->edit(), {m_confirm->edit()});
    for (ui::FormField *f : {m_email, m_code, m_password, m_confirm})
        c->addWidget(f);

    m_info = ui::wrappedLabel(QString(), ui::TextRole::success, column, QStringLiteral("info"));
    m_info->hide();
    c->addWidget(m_info);
    m_message = new ui::Notice(ui::Tone::error, QStringLiteral("messageBox"), column);
    m_message->textLabel()->setObjectName(QStringLiteral("message"));
    m_message->hide();
    c->addWidget(m_message);

    m_main = new ui::BusyButton(QStringLiteral("main"), QString(), column);
    m_main->setMinimumHeight(48);
    const auto pressMain = [this] {
        if (m_busy)
            return;
        startDetached(m_codeSent ? submit() : sendCode());
    };
    connect(m_main, &QPushButton::clicked, this, pressMain);
    connect(m_email->edit(), &QLineEdit::returnPressed, this, pressMain);
    connect(m_confirm->edit(), &QLineEdit::returnPressed, this, pressMain);
    c->addWidget(m_main);

    m_sendAnother =
        ui::button(ui::ButtonRole::text, QStringLiteral("sendAnother"), tr("Send another code"), column);
    connect(m_sendAnother, &QPushButton::clicked, this, [this] { startDetached(sendCode()); });
    c->addWidget(m_sendAnother, 0, Qt::AlignHCenter);
    m_back = ui::button(ui::ButtonRole::text, QStringLiteral("backToSignIn"), tr("Back to sign in"), column);
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
    });
    c->addWidget(m_back, 0, Qt::AlignHCenter);
    c->addStretch(1);
}

QCoro::Task<> ForgotPasswordScreen::sendCode()
{
    if (m_busy)
        co_return;
    const QString email = m_email->edit()->text().trimmed();
    if (!email.contains(u'@')) {
        setMessage(tr("Enter the email address you sign in with."));
        co_return;
    }
    m_busy = true;
    setMessage(std::nullopt);
    ui::showText(m_info, std::nullopt);
    refresh();

    QPointer<ForgotPasswordScreen> self(this);
    AuthService auth(m_scope.api(), m_scope.session());
    QCoro::Task<PasswordResetReply> asked = auth.requestPasswordReset(email);
    ui::OnFailure onFailure = ui::OnFailure::handle(
        [this](const ui::Failure &f) { showFailure(f, tr("Could not request a reset: "), true); });
    const std::optional<PasswordResetReply> reply =
        co_await ui::guarded(this, std::move(asked), std::move(onFailure));
    if (!self)
        co_return;
    if (reply) {
        m_codeSent = true;
        const QString said =
            reply->message.value_or(tr("If that email has an account, we've sent it a reset code."));
        ui::showText(m_info, tr("%1 It expires in 15 minutes.").arg(said));
    }
    m_busy = false;
    refresh();
}

QCoro::Task<> ForgotPasswordScreen::submit()
{
    if (m_busy)
        co_return;
    const QString password = m_password->edit()->text();
    if (const std::optional<QString> problem =
            FormChecks::newPasswordProblem(m_code->edit()->text(), password, m_confirm->edit()->text())) {
        setMessage(problem);
        co_return;
    }
    m_busy = true;
    setMessage(std::nullopt);
    for (ui::FormField *f : {m_email, m_code, m_password})
        f->setError(std::nullopt);
    refresh();

    QPointer<ForgotPasswordScreen> self(this);
    AuthService auth(m_scope.api(), m_scope.session());
    QCoro::Task<> reset =
        auth.resetPassword(m_email->edit()->text().trimmed(), m_code->edit()->text().trimmed(), password);
    ui::OnFailure onFailure = ui::OnFailure::handle(
        [this](const ui::Failure &f) { showFailure(f, tr("Could not reset: "), false); });
    const bool changed = co_await ui::guarded(this, std::move(reset), std::move(onFailure));
    if (!self)
        co_return;
    if (changed) {
        const std::function<void(bool)> onDone = m_onDone;
        if (Navigator *nav = Navigator::of(this))
            nav->pop(); // this screen goes once control returns to the event loop
        if (onDone)
            onDone(true);
        co_return;
    }
    m_busy = false;
    refresh();
}

void ForgotPasswordScreen::showFailure(const ui::Failure &failure, const QString &prefix,
                                       bool warnWhenUnavailable)
{
    setMessage(ui::prefixed(failure, prefix, ui::Prefix::exceptRefusals),
               warnWhenUnavailable && failure.status == kServiceUnavailable);
    // The service's names of the fields it refused.
    const QList<std::pair<QString, ui::FormField *>> fields{{QStringLiteral("email"), m_email},
                                                            {QStringLiteral("code"), m_code},
                                                            {QStringLiteral("password"), m_password}};
    for (const auto &[name, f] : fields) {
        if (failure.fieldErrors.contains(name))
            f->setError(failure.fieldErrors.value(name));
    }
}

void ForgotPasswordScreen::refresh()
{
    m_intro->setText(m_codeSent ? tr("Check your email for a 6-digit code, then choose a new password.")
                                : tr("Enter the email address you sign in with and we'll send you a code."));
    m_email->edit()->setEnabled(!m_codeSent);
    for (QWidget *w : {static_cast<QWidget *>(m_code), static_cast<QWidget *>(m_password),
                       static_cast<QWidget *>(m_confirm), static_cast<QWidget *>(m_sendAnother)})
        w->setVisible(m_codeSent);
    m_main->setLabel(m_codeSent ? tr("Set new password") : tr("Send reset code"));
    m_main->setBusy(m_busy);
    m_sendAnother->setEnabled(!m_busy);
    m_back->setEnabled(!m_busy);
}

void ForgotPasswordScreen::setMessage(std::optional<QString> message, bool warning)
{
    m_message->setText(message.value_or(QString()));
    m_message->setVisible(message.has_value());
    m_message->setTone(warning ? ui::Tone::warning : ui::Tone::error);
    ui::repolish(m_message->textLabel());
    m_message->textLabel()->setProperty("warning", warning);
}

} // namespace tandivo::auth
