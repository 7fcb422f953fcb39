#pragma once

// The sign-in screen: e-mail and password, the way into sign-up and password
// reset. Shown by the root view whenever nobody is signed in.
//
//     new LoginScreen(scope, [&] { startDetached(app.afterSignIn()); }, startAddress);

#include <QCoro/QCoroTask>

#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tandivo {
class AppScope;
} // namespace tandivo

namespace tandivo::ui {
class BusyButton;
} // namespace tandivo::ui

namespace tandivo::auth {

class PasswordToggle;

class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    // `onSignedIn` runs after every successful sign-in and sign-up started here,
    // even when this screen was already replaced. `startAddress` may ask for the
    // sign-up screen (wantsSignup), opened after the first frame.
    LoginScreen(AppScope &scope, std::function<void()> onSignedIn, QUrl startAddress = QUrl(),
                QWidget *parent = nullptr);

    static QString rememberNoticeText();

    // The reset page's answer: true when the password was changed.
    void resetFinished(bool changed);

private:
    QCoro::Task<> submit();
    void openForgotPassword();
    void openSignup();
    void setBusy(bool busy);

    AppScope &m_scope;
    std::function<void()> m_onSignedIn;
    bool m_busy = false;

    QLineEdit *m_email;
    QLineEdit *m_password;
    PasswordToggle *m_passwordToggle;
    QLabel *m_error;
    QLabel *m_rememberNotice;
    ui::BusyButton *m_login;
    QPushButton *m_forgot;
    QPushButton *m_signup;
};

} // namespace tandivo::auth
