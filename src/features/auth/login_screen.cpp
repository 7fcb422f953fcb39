#include "features/auth/login_screen.h"

#include "features/auth/auth_pages.h"
#include "features/auth/busy_button.h"
#include "features/auth/form_field.h"
#include "features/auth/form_page.h"
#include "features/auth/password_toggle.h"
#include "features/auth/signup_link.h"
#include "services/session/session.h"

#include "services/scope/app_scope.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"

#include "core/async.h"
#include "core/build_stamp.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::auth {

namespace {

const QColor kGrey(0x75, 0x75, 0x75);

} // namespace

LoginScreen::LoginScreen(AppScope &scope, std::function<void()> onSignedIn, QUrl startAddress,
                         QWidget *parent)
    : QWidget(parent), m_scope(scope), m_onSignedIn(std::move(onSignedIn))
{
    setObjectName(QStringLiteral("loginScreen"));

    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("loginColumn"));
    column->setMaximumWidth(360);
    auto *c = new QVBoxLayout(column);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(6);

    c->addWidget(formLabel(QStringLiteral("title"), tr("Tandivo"),
                           QStringLiteral("font-size: 24px; font-weight: bold;"), column));
    c->addWidget(formLabel(QStringLiteral("subtitle"), tr("Sign in to your business"),
                           QStringLiteral("font-size: 13px; color: %1;").arg(kGrey.name()), column));
    c->addSpacing(18);

    m_email = addFormField(c, QStringLiteral("email"), tr("Email"))->edit();
    c->addSpacing(6);
    m_password = addFormField(c, QStringLiteral("password"), tr("Password"))->edit();
    m_passwordToggle = new PasswordToggle(m_password);
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (!m_busy)
            startDetached(submit());
    });

    m_error = formLabel(QStringLiteral("error"), QString(), QStringLiteral("color: #D32F2F;"), column);
    m_error->setWordWrap(true);
    m_error->hide();
    c->addSpacing(6);
    c->addWidget(m_error);

    m_login = new BusyButton(QStringLiteral("login"), tr("Login"), column);
    connect(m_login, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            startDetached(submit());
    });
    c->addSpacing(6);
    c->addWidget(m_login);

    m_forgot = linkButton(QStringLiteral("forgotPassword"), tr("Forgot password?"), column);
    connect(m_forgot, &QPushButton::clicked, this, &LoginScreen::openForgotPassword);
    c->addWidget(m_forgot, 0, Qt::AlignRight);

    auto *divider = new QFrame(column);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    c->addWidget(divider);

    m_signup = linkButton(QStringLiteral("signup"), tr("New here? Create your business"), column);
    connect(m_signup, &QPushButton::clicked, this, &LoginScreen::openSignup);
    c->addWidget(m_signup, 0, Qt::AlignHCenter);

    m_rememberNotice = formLabel(QStringLiteral("rememberNotice"), rememberNoticeText(),
                                 QStringLiteral("font-size: 12px; color: #8D6E00;"), column);
    m_rememberNotice->setWordWrap(true);
    m_rememberNotice->setVisible(!scope.session().canRemember());
    c->addWidget(m_rememberNotice);

    c->addSpacing(8);
    c->addWidget(formLabel(QStringLiteral("buildLabel"), buildLabel(),
                           QStringLiteral("font-size: 10px; color: #BDBDBD;"), column),
                 0, Qt::AlignHCenter);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    column->setMinimumWidth(320);

    setFocusProxy(m_email);

    if (wantsSignup(startAddress))
        QTimer::singleShot(0, this, &LoginScreen::openSignup);
}

QString LoginScreen::rememberNoticeText()
{
    return tr("This computer cannot remember your sign-in; you will need to sign in again next time.");
}

QCoro::Task<> LoginScreen::submit()
{
    if (m_busy)
        co_return;
    setBusy(true);
    showText(m_error, std::nullopt);
    QPointer<LoginScreen> self(this);
    Session &session = m_scope.session();
    // Kept here: the screen is replaced as soon as the session signs in.
    const std::function<void()> onSignedIn = m_onSignedIn;
    std::optional<QString> failure;
    try {
        co_await session.login(m_email->text().trimmed(), m_password->text());
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    if (!failure && onSignedIn)
        onSignedIn();
    if (!self)
        co_return;
    if (failure)
        showText(m_error, tr("Login failed: ") + *failure);
    m_rememberNotice->setVisible(!session.canRemember());
    setBusy(false);
}

void LoginScreen::openForgotPassword()
{
    if (m_busy)
        return;
    Navigator *nav = Navigator::of(this);
    if (!nav)
        return;
    QPointer<LoginScreen> self(this);
    nav->push(makeForgotPasswordPage(m_scope, m_email->text().trimmed(), [self](bool changed) {
        if (self)
            self->resetFinished(changed);
    }));
}

void LoginScreen::resetFinished(bool changed)
{
    if (changed)
        SnackBar::show(this, tr("Password changed — sign in with your new one."));
}

void LoginScreen::openSignup()
{
    if (m_busy)
        return;
    Navigator *nav = Navigator::of(this);
    if (!nav)
        return;
    QPointer<Navigator> navigator(nav);
    nav->push(makeSignupPage(m_scope, [navigator, onSignedIn = m_onSignedIn] {
        if (navigator)
            navigator->pop();
        if (onSignedIn)
            onSignedIn();
    }));
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_login->setBusy(busy);
    m_forgot->setEnabled(!busy);
    m_signup->setEnabled(!busy);
}

} // namespace tandivo::auth
