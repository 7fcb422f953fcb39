/*
 * Builds the sign-in form and lets one request at a time run from it. The Login button and Return
 * in the password field both lead to submit(), which marks the form busy, hands the credentials to
 * signInThen() and has a failure shown in the error line. The two links push further pages on the
 * navigator found from this widget. A sign-in can take the screen away, so code that resumes or is
 * called back later reaches it through a QPointer or carries its own copy of the callback.
 */
#include "features/auth/login_screen.h"

#include "features/auth/auth_pages.h"
#include "features/auth/password_toggle.h"
#include "features/auth/signup_link.h"
#include "services/session/session.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"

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

constexpr int kSignInColumnWidth = 360;

// Runs `after` once signed in, whether or not the screen is still there:
// the session's change replaces it at once.
QCoro::Task<> signInThen(Session &session, QString email, QString password, std::function<void()> after)
{
    // An exception from login() leaves the coroutine here, so `after` runs only when the login
    // went through.
    co_await session.login(std::move(email), std::move(password));
    if (after)
        after();
}

} // namespace

// `scope` is kept as a reference and must outlive the screen.
LoginScreen::LoginScreen(AppScope &scope, std::function<void()> onSignedIn, QUrl startAddress,
                         QWidget *parent)
    : QWidget(parent), m_scope(scope), m_onSignedIn(std::move(onSignedIn))
{
    setObjectName(QStringLiteral("loginScreen"));

    QVBoxLayout *c = ui::centredColumn(this, kSignInColumnWidth);
    QWidget *column = c->parentWidget();
    column->setObjectName(QStringLiteral("loginColumn"));
    c->setSpacing(6);

    c->addWidget(ui::label(tr("Tandivo"), ui::TextRole::headline, column, QStringLiteral("title")));
    c->addWidget(ui::label(tr("Sign in to your business"), ui::TextRole::subtitle, column,
                           QStringLiteral("subtitle")));
    c->addSpacing(18);

    auto *email = new ui::FormField(QStringLiteral("email"), tr("Email"), column);
    auto *password = new ui::FormField(QStringLiteral("password"), tr("Password"), column);
    c->addWidget(email);
    c->addWidget(password);
    m_email = email->edit();
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_password = password->edit();
    m_passwordToggle = new PasswordToggle(m_password);
    // setBusy() does not disable the text fields, so Return can still arrive during a request; the
    // flag drops it.
    connect(m_password, &QLineEdit::returnPressed, this, [this] {
        if (!m_busy)
            startDetached(submit());
    });

    m_error = ui::wrappedLabel(QString(), ui::TextRole::error, column, QStringLiteral("error"));
    m_error->hide();
    c->addWidget(m_error);

    m_login = new ui::BusyButton(QStringLiteral("login"), tr("Login"), column);
    connect(m_login, &QPushButton::clicked, this, [this] {
        if (!m_busy)
            startDetached(submit());
    });
    c->addSpacing(6);
    c->addWidget(m_login);

    m_forgot =
        ui::button(ui::ButtonRole::text, QStringLiteral("forgotPassword"), tr("Forgot password?"), column);
    connect(m_forgot, &QPushButton::clicked, this, &LoginScreen::openForgotPassword);
    c->addWidget(m_forgot, 0, Qt::AlignRight);

    auto *divider = new QFrame(column);
    divider->setObjectName(QStringLiteral("divider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    c->addWidget(divider);

    m_signup = ui::button(ui::ButtonRole::text, QStringLiteral("signup"),
                          tr("New here? Create your business"), column);
    connect(m_signup, &QPushButton::clicked, this, &LoginScreen::openSignup);
    c->addWidget(m_signup, 0, Qt::AlignHCenter);

    m_rememberNotice = ui::wrappedLabel(rememberNoticeText(), ui::TextRole::warning, column,
                                        QStringLiteral("rememberNotice"));
    m_rememberNotice->setVisible(!scope.session().canRemember());
    c->addWidget(m_rememberNotice);

    c->addSpacing(8);
    c->addWidget(ui::label(buildLabel(), ui::TextRole::finePrint, column, QStringLiteral("buildLabel")), 0,
                 Qt::AlignHCenter);

    // Focus given to the screen as a whole lands in the e-mail field.
    setFocusProxy(m_email);

    // openSignup() needs a navigator, which may not be reachable while the constructor runs, so
    // the call waits for the event loop. With `this` as context it is dropped if the screen is
    // destroyed first.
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
    ui::showText(m_error, std::nullopt);
    // A QCoro task starts when it is called, so the login begins here and not at the co_await; the
    // busy flag and the cleared error line have to come before. The e-mail is trimmed, the
    // password goes exactly as typed.
    QCoro::Task<> signIn =
        signInThen(m_scope.session(), m_email->text().trimmed(), m_password->text(), m_onSignedIn);
    ui::OnFailure onFailure = ui::OnFailure::line(m_error, tr("Login failed: "));
    QPointer<LoginScreen> self(this);
    co_await ui::guarded(this, std::move(signIn), std::move(onFailure));
    if (!self)
        co_return;
    // Asked again because the answer may have changed since the constructor read it.
    m_rememberNotice->setVisible(!m_scope.session().canRemember());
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
    // The address typed so far goes along to the reset page. The callback holds a guarded pointer,
    // so an answer that comes after this screen is gone does nothing.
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
    // The callback must work without this screen, so it captures a copy of m_onSignedIn instead of
    // `this`. The sign-up page is popped first, then the sign-in is announced.
    nav->push(makeSignupPage(m_scope, [navigator, onSignedIn = m_onSignedIn] {
        if (navigator)
            navigator->pop();
        if (onSignedIn)
            onSignedIn();
    }));
}

void LoginScreen::setBusy(bool busy)
{
    // The flag and the controls change together here; setting m_busy alone would leave the links
    // usable during a request.
    m_busy = busy;
    m_login->setBusy(busy);
    m_forgot->setEnabled(!busy);
    m_signup->setEnabled(!busy);
}

} // namespace tandivo::auth
