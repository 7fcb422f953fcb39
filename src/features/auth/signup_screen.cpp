#include "features/auth/signup_screen.h"

#include "features/auth/form_checks.h"
#include "features/auth/password_toggle.h"
#include "features/auth/terms_dialog.h"
#include "services/session/auth_service.h"
#include "services/session/session.h"

#include "services/scope/app_scope.h"
#include "shared/icons.h"
#include "shared/navigation/navigator.h"
#include "shared/pickers/reference_data.h"
#include "shared/pickers/search_picker_sheet.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"

#include "core/async.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::auth {

namespace {

constexpr int kSignupPageWidth = 420;
constexpr int kSignupCodeLength = 6;

QPushButton *signupLink(const QString &objectName, const QString &text, QWidget *parent)
{
    QPushButton *button = ui::button(ui::ButtonRole::text, objectName, text, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

ui::FormField *signupField(QVBoxLayout *column, const QString &name, const QString &label,
                           const QList<ui::Rule> &rules)
{
    auto *f = new ui::FormField(name, label, column->parentWidget());
    for (const ui::Rule &rule : rules)
        f->addRule(rule);
    column->addWidget(f);
    return f;
}

// Sets `*done` when `task` succeeds; `done` must outlive the task.
QCoro::Task<> noteSuccess(QCoro::Task<> task, bool *done)
{
    co_await std::move(task);
    *done = true;
}

} // namespace

const QStringList &SignupScreen::businessTypes()
{
    static const QStringList types{QStringLiteral("Retail"),     QStringLiteral("Pharmacy"),
                                   QStringLiteral("Restaurant"), QStringLiteral("Supermarket"),
                                   QStringLiteral("Rental"),     QStringLiteral("Hotel"),
                                   QStringLiteral("Other")};
    return types;
}

SignupScreen::SignupScreen(AppScope &scope, std::function<void()> onSignedUp, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_onSignedUp(std::move(onSignedUp))
{
    setObjectName(QStringLiteral("signupScreen"));
    buildForm(ui::layoutFormPage(this, tr("Create your business"), kSignupPageWidth).column);
    refresh();
    setFocusProxy(m_businessName);
    startDetached(askServer());
}

void SignupScreen::buildForm(QVBoxLayout *c)
{
    QWidget *columnWidget = c->parentWidget();
    c->addWidget(
        ui::label(tr("Start your shop"), ui::TextRole::headline, columnWidget, QStringLiteral("heading")));
    c->addWidget(ui::wrappedLabel(tr("Create an account for your business."), ui::TextRole::subtitle,
                                  columnWidget, QStringLiteral("subheading")));
    c->addSpacing(8);

    m_businessName = signupField(c, QStringLiteral("businessName"), tr("Business name *"),
                                 FormChecks::businessNameRules());
    m_businessName->setHint(tr("e.g. Bantiwa Stores"));
    m_name = signupField(c, QStringLiteral("fullName"), tr("Full name *"), FormChecks::nameRules());
    m_email = signupField(c, QStringLiteral("email"), tr("Email *"), FormChecks::emailRules());
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_mobile = signupField(c, QStringLiteral("mobile"), tr("Mobile number *"), FormChecks::mobileRules());
    m_mobile->setHint(tr("e.g. 024 123 4567"));
    m_mobile->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    c->addWidget(buildCountryBox(columnWidget));

    m_businessType = new QComboBox;
    m_businessType->addItems(businessTypes());
    c->addWidget(new ui::FormField(m_businessType, QStringLiteral("businessType"), tr("Business type *"),
                                   columnWidget));

    m_password = signupField(c, QStringLiteral("password"), tr("Password *"), FormChecks::passwordRules());
    m_password->setHelper(tr("At least 6 characters"));
    m_confirm = signupField(c, QStringLiteral("confirmPassword"), tr("Confirm password *"),
                            FormChecks::confirmRules([this] { return m_password->edit()->text(); }));
    new PasswordToggle(m_password->edit(), {m_confirm->edit()});

    c->addWidget(buildTermsRow(columnWidget));
    c->addWidget(buildCodeBlock(columnWidget));

    m_info = ui::wrappedLabel(QString(), ui::TextRole::success, columnWidget, QStringLiteral("info"));
    m_error = ui::wrappedLabel(QString(), ui::TextRole::error, columnWidget, QStringLiteral("error"));
    m_info->hide();
    m_error->hide();
    c->addWidget(m_info);
    c->addWidget(m_error);

    m_main = new ui::BusyButton(QStringLiteral("main"), QString(), columnWidget);
    m_main->setMinimumHeight(48);
    connect(m_main, &QPushButton::clicked, this, &SignupScreen::pressMain);
    c->addWidget(m_main);

    m_back = signupLink(QStringLiteral("backToSignIn"), tr("Already have an account? Sign in"), columnWidget);
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
    });
    c->addWidget(m_back, 0, Qt::AlignHCenter);
    c->addStretch(1);
}

QWidget *SignupScreen::buildCountryBox(QWidget *parent)
{
    m_countryBox = new QPushButton;
    m_countryBox->setProperty("inputLike", true);
    m_countryBox->setMinimumHeight(40);
    auto *inside = new QHBoxLayout(m_countryBox);
    inside->setContentsMargins(10, 0, 6, 0);
    m_countryText = ui::label(QString(), ui::TextRole::body, m_countryBox, QStringLiteral("countryText"));
    QLabel *arrow =
        icons::label(Glyph::arrowDropDown, 22, ui::color(ui::ColorRole::onSurfaceVariant), m_countryBox);
    for (QLabel *l : {m_countryText, arrow})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(m_countryText, 1);
    inside->addWidget(arrow);
    connect(m_countryBox, &QPushButton::clicked, this, [this] { startDetached(pickCountry()); });
    return new ui::FormField(m_countryBox, QStringLiteral("country"), tr("Country *"), parent);
}

QWidget *SignupScreen::buildTermsRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_terms = new QCheckBox(tr("I agree to the "), row);
    m_terms->setObjectName(QStringLiteral("terms"));
    QPushButton *termsLink = signupLink(QStringLiteral("termsLink"), tr("terms and conditions"), row);
    termsLink->setProperty("underlined", true);
    connect(termsLink, &QPushButton::clicked, this, [this] { (new TermsDialog(this))->open(); });
    layout->addWidget(m_terms);
    layout->addWidget(termsLink);
    layout->addStretch(1);
    return row;
}

QWidget *SignupScreen::buildCodeBlock(QWidget *parent)
{
    m_codeBlock = new QWidget(parent);
    m_codeBlock->setObjectName(QStringLiteral("codeBlock"));
    auto *layout = new QVBoxLayout(m_codeBlock);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_code = signupField(layout, QStringLiteral("code"), tr("Verification code *"), {});
    m_code->edit()->setMaxLength(kSignupCodeLength);
    m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_resend = signupLink(QStringLiteral("resendCode"), QString(), m_codeBlock);
    connect(m_resend, &QPushButton::clicked, this, [this] { startDetached(sendCode()); });
    layout->addWidget(m_resend, 0, Qt::AlignLeft);
    return m_codeBlock;
}

QCoro::Task<> SignupScreen::askServer()
{
    m_askingServer = true;
    AuthService auth(m_scope.api(), m_scope.session());
    QCoro::Task<AuthProviders> asked = auth.providers();
    // Without the service's word no verification is asked for.
    QPointer<SignupScreen> self(this);
    const std::optional<AuthProviders> providers =
        co_await ui::guarded(this, std::move(asked), ui::OnFailure::silent());
    if (!self)
        co_return;
    m_askingServer = false;
    if (providers) {
        m_verificationRequired = providers->emailVerification;
        refresh();
    }
}

QCoro::Task<> SignupScreen::pickCountry()
{
    QPointer<SignupScreen> self(this);
    const std::optional<QString> chosen =
        co_await showSearchPicker(this, countryOptions(), m_country, tr("Select country"));
    if (!self || !chosen)
        co_return;
    m_country = chosen;
    refresh();
}

void SignupScreen::pressMain()
{
    if (m_busy || m_sending)
        return;
    if (m_verificationRequired && !m_codeSent)
        startDetached(sendCode());
    else
        startDetached(submit());
}

bool SignupScreen::passScreenChecks()
{
    bool valid = true;
    for (ui::FormField *f : {m_businessName, m_name, m_email, m_mobile, m_password, m_confirm}) {
        if (!f->validate() && valid) {
            f->setFocus();
            valid = false;
        }
    }
    if (!valid)
        return false;
    if (!m_country) {
        ui::showText(m_error, tr("Please select your country."));
        return false;
    }
    if (!m_terms->isChecked()) {
        ui::showText(m_error, tr("Please accept the terms and conditions."));
        return false;
    }
    return true;
}

void SignupScreen::showFailure(const ui::Failure &failure, const QString &prefix)
{
    ui::showText(m_error, ui::prefixed(failure, prefix, ui::Prefix::exceptRefusals));
    // The service's names of the fields it refused.
    const QList<std::pair<QString, ui::FormField *>> fields{{QStringLiteral("businessName"), m_businessName},
                                                            {QStringLiteral("name"), m_name},
                                                            {QStringLiteral("email"), m_email},
                                                            {QStringLiteral("mobile"), m_mobile},
                                                            {QStringLiteral("password"), m_password},
                                                            {QStringLiteral("code"), m_code}};
    for (const auto &[name, f] : fields) {
        if (failure.fieldErrors.contains(name))
            f->setError(failure.fieldErrors.value(name));
    }
}

QCoro::Task<> SignupScreen::sendCode()
{
    if (m_sending || m_busy || !passScreenChecks())
        co_return;
    const QString email = m_email->edit()->text().trimmed();
    m_sending = true;
    ui::showText(m_error, std::nullopt);
    ui::showText(m_info, std::nullopt);
    refresh();

    QPointer<SignupScreen> self(this);
    AuthService auth(m_scope.api(), m_scope.session());
    QCoro::Task<VerificationCodeReply> asked = auth.sendVerificationCode(email);
    ui::OnFailure onFailure =
        ui::OnFailure::handle([this](const ui::Failure &f) { showFailure(f, tr("Could not send code: ")); });
    const std::optional<VerificationCodeReply> reply =
        co_await ui::guarded(this, std::move(asked), std::move(onFailure));
    if (!self)
        co_return;
    if (reply) {
        m_codeSent = true;
        if (reply->devCode) {
            m_code->edit()->setText(*reply->devCode);
            ui::showText(m_info, tr("Email isn't set up yet, so here is your code: %1").arg(*reply->devCode));
        } else if (reply->sent) {
            ui::showText(m_info, tr("We sent a 6-digit code to %1. Enter it below.").arg(email));
        } else {
            ui::showText(m_info, tr("Couldn't send the email. Check the platform email settings."));
        }
    }
    m_sending = false;
    refresh();
}

QCoro::Task<> SignupScreen::submit()
{
    if (m_busy || m_sending || !passScreenChecks())
        co_return;
    const QString code = m_code->edit()->text().trimmed();
    if (m_verificationRequired && code.size() != kSignupCodeLength) {
        ui::showText(m_error, tr("Enter the 6-digit verification code."));
        co_return;
    }
    m_busy = true;
    ui::showText(m_error, std::nullopt);
    refresh();

    SignupRequest request;
    request.businessName = m_businessName->edit()->text().trimmed();
    request.name = m_name->edit()->text().trimmed();
    request.email = m_email->edit()->text().trimmed();
    request.mobile = m_mobile->edit()->text().trimmed();
    request.country = *m_country;
    request.businessType = m_businessType->currentText();
    request.password = m_password->edit()->text();
    if (!code.isEmpty())
        request.code = code;
    request.agreeToTerms = true;

    QPointer<SignupScreen> self(this);
    // Kept here: signing in may take this screen away.
    const std::function<void()> onSignedUp = m_onSignedUp;
    QCoro::Task<> signup = m_scope.session().signup(std::move(request));
    ui::OnFailure onFailure =
        ui::OnFailure::handle([this](const ui::Failure &f) { showFailure(f, tr("Sign up failed: ")); });
    // guarded() gives false also when the screen went away after success.
    bool succeeded = false;
    QCoro::Task<> signupNoted = noteSuccess(std::move(signup), &succeeded);
    co_await ui::guarded(this, std::move(signupNoted), std::move(onFailure));
    if (succeeded && onSignedUp)
        onSignedUp();
    if (!self)
        co_return;
    m_busy = false;
    refresh();
}

void SignupScreen::refresh()
{
    m_main->setLabel(!m_verificationRequired ? tr("Create business")
                     : m_codeSent            ? tr("Verify & create business")
                                             : tr("Send verification code"));
    m_main->setBusy(m_busy || m_sending);
    m_resend->setText(m_sending ? tr("Sending…") : tr("Resend code"));
    m_resend->setEnabled(!m_sending);
    m_codeBlock->setVisible(m_verificationRequired && m_codeSent);
    m_back->setEnabled(!m_busy);
    m_countryText->setText(m_country.value_or(tr("Select country")));
    ui::setTextRole(m_countryText, m_country ? ui::TextRole::body : ui::TextRole::helper);
}

} // namespace tandivo::auth
