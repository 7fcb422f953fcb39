#pragma once

// The password reset screen: has a 6-digit code sent to the user's address,
// then sets a new password with it. Two stages: asking for a code, then the
// code and the new password; it never goes back to the first.
//
//     nav->push(new ForgotPasswordScreen(scope, email, [](bool changed) { ... }));

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
} // namespace tandivo

namespace tandivo::ui {
class BusyButton;
class FormField;
class Notice;
struct Failure;
} // namespace tandivo::ui

namespace tandivo::auth {

class ForgotPasswordScreen : public QWidget
{
    Q_OBJECT
public:
    // `onDone(true)` runs after the password was changed, once this screen
    // has closed itself; leaving it any other way runs nothing.
    ForgotPasswordScreen(AppScope &scope, QString initialEmail, std::function<void(bool)> onDone,
                         QWidget *parent = nullptr);

    bool codeSent() const { return m_codeSent; }

private:
    void buildForm(QVBoxLayout *column, const QString &initialEmail);
    QCoro::Task<> sendCode();
    QCoro::Task<> submit();
    void refresh();
    void setMessage(std::optional<QString> message, bool warning = false);
    void showFailure(const ui::Failure &failure, const QString &prefix, bool warnWhenUnavailable);

    AppScope &m_scope;
    std::function<void(bool)> m_onDone;

    QLabel *m_intro = nullptr;
    ui::FormField *m_email = nullptr;
    ui::FormField *m_code = nullptr;
    ui::FormField *m_password = nullptr;
    ui::FormField *m_confirm = nullptr;
    QLabel *m_info = nullptr;
    ui::Notice *m_message = nullptr;
    ui::BusyButton *m_main = nullptr;
    QPushButton *m_sendAnother = nullptr;
    QPushButton *m_back = nullptr;

    bool m_codeSent = false;
    bool m_busy = false;
};

} // namespace tandivo::auth
