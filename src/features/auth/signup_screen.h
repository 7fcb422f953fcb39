#pragma once

// The sign-up screen: creates a business together with its owner and signs
// the owner in. When the service asks for e-mail verification, a 6-digit
// code is sent to the owner first and goes with the sign-up.
//
//     nav->push(new SignupScreen(scope, [=] { nav->pop(); onSignedIn(); }));

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tandivo {
class AppScope;
} // namespace tandivo

namespace tandivo::ui {
class BusyButton;
class FormField;
struct Failure;
} // namespace tandivo::ui

namespace tandivo::auth {

class SignupScreen : public QWidget
{
    Q_OBJECT
public:
    // `onSignedUp` runs after a successful sign-up, even when the screen was
    // already taken away by then.
    SignupScreen(AppScope &scope, std::function<void()> onSignedUp, QWidget *parent = nullptr);

    // The kinds of business offered, "Retail" first.
    static const QStringList &businessTypes();

    bool verificationRequired() const { return m_verificationRequired; }
    // True while the service's sign-in options are being asked for.
    bool askingServer() const { return m_askingServer; }
    std::optional<QString> country() const { return m_country; }

private:
    void buildForm(QVBoxLayout *column);
    QWidget *buildCountryBox(QWidget *parent);
    QWidget *buildTermsRow(QWidget *parent);
    QWidget *buildCodeBlock(QWidget *parent);

    void showFailure(const ui::Failure &failure, const QString &prefix);

    QCoro::Task<> askServer();
    QCoro::Task<> pickCountry();
    QCoro::Task<> sendCode();
    QCoro::Task<> submit();
    void pressMain();
    bool passScreenChecks();
    void refresh();

    AppScope &m_scope;
    std::function<void()> m_onSignedUp;

    ui::FormField *m_businessName = nullptr;
    ui::FormField *m_name = nullptr;
    ui::FormField *m_email = nullptr;
    ui::FormField *m_mobile = nullptr;
    ui::FormField *m_password = nullptr;
    ui::FormField *m_confirm = nullptr;
    ui::FormField *m_code = nullptr;
    QLabel *m_countryText = nullptr;
    QComboBox *m_businessType = nullptr;
    QCheckBox *m_terms = nullptr;
    QWidget *m_codeBlock = nullptr;
    QPushButton *m_resend = nullptr;
    QLabel *m_info = nullptr;
    QLabel *m_error = nullptr;
    ui::BusyButton *m_main = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_countryBox = nullptr;

    std::optional<QString> m_country;
    bool m_verificationRequired = false;
    bool m_askingServer = false;
    bool m_codeSent = false;
    bool m_busy = false;    // a sign-up request runs
    bool m_sending = false; // a code request runs
};

} // namespace tandivo::auth
