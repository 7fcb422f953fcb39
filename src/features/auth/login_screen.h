#pragma once

// The sign-in screen: e-mail and password, the way into sign-up and password
// reset. Shown by the root view whenever nobody is signed in.
//
//     new LoginScreen(scope, [&] { startDetached(app.afterSignIn()); }, startAddress);

#include <QCoro/QCoroTask>

#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tandivo {

class AppScope;
class Spinner;

class LoginScreen : public QWidget
{
    Q_OBJECT
public:
    // `onSignedIn` runs after every successful sign-in and sign-up started here,
    // even when this screen was already replaced. `startAddress` may ask for the
    // sign-up screen (wantsSignup); that happens once per process.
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
    void setError(std::optional<QString> error);
    void togglePasswordHidden();
    void showPasswordState();

    AppScope &m_scope;
    std::function<void()> m_onSignedIn;
    bool m_busy = false;
    bool m_passwordHidden = true;

    QLineEdit *m_email;
    QLineEdit *m_password;
    QAction *m_togglePassword;
    QLabel *m_error;
    QLabel *m_rememberNotice;
    QPushButton *m_login;
    Spinner *m_spinner;
    QPushButton *m_forgot;
    QPushButton *m_signup;
};

} // namespace tandivo
