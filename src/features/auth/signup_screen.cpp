/*
 * Runs the sign-up form from a few state fields, which refresh() turns into button labels,
 * visibility and enabled states. On opening, askServer() learns whether e-mail verification
 * applies; pressMain() then chooses between sendCode() and submit(). Those two share
 * passScreenChecks() and keep each other out through m_sending and m_busy. Every coroutine here
 * checks a QPointer before it touches the screen after a wait, and code that changes a state field
 * has to call refresh() afterwards.
 */
#include "features/auth/signup_screen.h"

#include "features/auth/auth_providers.h"
#include "features/auth/busy_button.h"
#include "features/auth/form_checks.h"
#include "features/auth/form_failure.h"
#include "features/auth/form_field.h"
#include "features/auth/form_page.h"
#include "features/auth/password_toggle.h"
#include "features/auth/terms_dialog.h"
#include "services/session/session.h"

#include "data/remote/api_client.h"
#include "services/scope/app_scope.h"
#include "shared/icons.h"
#include "shared/navigation/navigator.h"
#include "shared/pickers/reference_data.h"
#include "shared/pickers/search_picker_sheet.h"

#include "core/async.h"
#include "core/json_convert.h"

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
// Limits the code field and is tested in submit(). The messages spell out "6-digit" themselves and
// must change along with it.
constexpr int kSignupCodeLength = 6;
const QString kMuted = QStringLiteral("#757575");
const QString kInfoStyle = QStringLiteral("color: #2E7D32; font-size: 13px;");
const QString kErrorStyle = QStringLiteral("color: #D32F2F;");

QPushButton *pointingLink(const QString &objectName, const QString &text, QWidget *parent)
{
    QPushButton *button = linkButton(objectName, text, parent);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// These names are not translated, because submit() sends the selected text as the business type: a
// change here changes what the service receives.
const QStringList &SignupScreen::businessTypes()
{
    static const QStringList types{QStringLiteral("Retail"),     QStringLiteral("Pharmacy"),
                                   QStringLiteral("Restaurant"), QStringLiteral("Supermarket"),
                                   QStringLiteral("Rental"),     QStringLiteral("Hotel"),
                                   QStringLiteral("Other")};
    return types;
}

// The order matters: buildForm() creates the widgets that refresh() uses without null checks, and
// refresh() gives the main button and the country box their first texts. askServer() comes last
// since it calls refresh() itself.
SignupScreen::SignupScreen(AppScope &scope, std::function<void()> onSignedUp, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_onSignedUp(std::move(onSignedUp))
{
    setObjectName(QStringLiteral("signupScreen"));
    buildForm(layoutFormPage(this, tr("Create your business"), kSignupPageWidth));
    refresh();
    setFocusProxy(m_businessName);
    startDetached(askServer());
}

void SignupScreen::buildForm(QVBoxLayout *c)
{
    QWidget *columnWidget = c->parentWidget();
    c->addWidget(formLabel(QStringLiteral("heading"), tr("Start your shop"),
                           QStringLiteral("font-size: 24px; font-weight: bold;"), columnWidget));
    c->addWidget(formLabel(QStringLiteral("subheading"), tr("Create an account for your business."),
                           QStringLiteral("color: %1;").arg(kMuted), columnWidget));
    c->addSpacing(8);

    m_businessName = addFormField(c, QStringLiteral("businessName"), tr("Business name *"));
    m_businessName->setHint(tr("e.g. Bantiwa Stores"));
    m_name = addFormField(c, QStringLiteral("fullName"), tr("Full name *"));
    m_email = addFormField(c, QStringLiteral("email"), tr("Email *"));
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_mobile = addFormField(c, QStringLiteral("mobile"), tr("Mobile number *"));
    m_mobile->setHint(tr("e.g. 024 123 4567"));
    m_mobile->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    c->addWidget(buildCountryBox(columnWidget));

    c->addWidget(formLabel(QStringLiteral("businessTypeLabel"), tr("Business type *"),
                           QStringLiteral("color: #49454F;"), columnWidget));
    m_businessType = new QComboBox(columnWidget);
    m_businessType->setObjectName(QStringLiteral("businessType"));
    m_businessType->setMinimumHeight(40);
    m_businessType->addItems(businessTypes());
    c->addWidget(m_businessType);

    m_password = addFormField(c, QStringLiteral("password"), tr("Password *"));
    m_password->setHelper(tr("At least 6 characters"));
    m_confirm = addFormField(c, QStringLiteral("confirmPassword"), tr("Confirm password *"));
    // One button governs both fields. The toggle belongs to the password's line edit, so no
    // pointer to it is kept.
    new PasswordToggle(m_password->edit(), {m_confirm->edit()});

    c->addWidget(buildTermsRow(columnWidget));
    c->addWidget(buildCodeBlock(columnWidget));

    m_info = formLabel(QStringLiteral("info"), QString(), kInfoStyle, columnWidget);
    m_error = formLabel(QStringLiteral("error"), QString(), kErrorStyle, columnWidget);
    m_info->hide();
    m_error->hide();
    c->addWidget(m_info);
    c->addWidget(m_error);

    // Created without a label; refresh() sets the one that fits the current step.
    m_main = new BusyButton(QStringLiteral("main"), QString(), columnWidget);
    connect(m_main, &QPushButton::clicked, this, &SignupScreen::pressMain);
    c->addWidget(m_main);

    m_back =
        pointingLink(QStringLiteral("backToSignIn"), tr("Already have an account? Sign in"), columnWidget);
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
    });
    c->addWidget(m_back, 0, Qt::AlignHCenter);
    c->addStretch(1);
}

QWidget *SignupScreen::buildCountryBox(QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(
        formLabel(QStringLiteral("countryLabel"), tr("Country *"), QStringLiteral("color: #49454F;"), box));

    auto *button = new QPushButton(box);
    button->setObjectName(QStringLiteral("country"));
    button->setMinimumHeight(40);
    button->setStyleSheet(
        QStringLiteral("QPushButton#country { text-align: left; background: palette(base);"
                       " border: 1px solid #79747E; border-radius: 4px; padding: 0 8px; }"));
    auto *inside = new QHBoxLayout(button);
    inside->setContentsMargins(10, 0, 6, 0);
    m_countryText = formLabel(QStringLiteral("countryText"), QString(), QString(), button);
    // The form's labels wrap by default; the country has to stay on one line inside the button.
    m_countryText->setWordWrap(false);
    QLabel *arrow = icons::label(Glyph::arrowDropDown, 22, QColor(0x49, 0x45, 0x4F), button);
    // The labels lie on top of the button and would otherwise be the target of clicks on the text
    // or the arrow; this lets them through to the button.
    for (QLabel *l : {m_countryText, arrow})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(m_countryText, 1);
    inside->addWidget(arrow);
    connect(button, &QPushButton::clicked, this, [this] { startDetached(pickCountry()); });
    layout->addWidget(button);
    return box;
}

QWidget *SignupScreen::buildTermsRow(QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_terms = new QCheckBox(tr("I agree to the "), row);
    m_terms->setObjectName(QStringLiteral("terms"));
    // A button apart from the check box, so a click on these words opens the terms without ticking
    // the box.
    QPushButton *link = pointingLink(QStringLiteral("termsLink"), tr("terms and conditions"), row);
    link->setStyleSheet(QStringLiteral("QPushButton#termsLink { color: #714B67; text-decoration: underline;"
                                       " border: none; padding: 0; }"));
    connect(link, &QPushButton::clicked, this, [this] { (new TermsDialog(this))->open(); });
    layout->addWidget(m_terms);
    layout->addWidget(link);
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
    m_code = addFormField(layout, QStringLiteral("code"), tr("Verification code *"));
    // The limit cuts longer input, such as a pasted line, to six characters. The digits hint below
    // only advises the input method.
    m_code->edit()->setMaxLength(kSignupCodeLength);
    m_code->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    m_resend = pointingLink(QStringLiteral("resendCode"), QString(), m_codeBlock);
    // Goes to sendCode() directly: once a code has been sent, pressMain() would submit the form
    // instead.
    connect(m_resend, &QPushButton::clicked, this, [this] { startDetached(sendCode()); });
    layout->addWidget(m_resend, 0, Qt::AlignLeft);
    return m_codeBlock;
}

QCoro::Task<> SignupScreen::askServer()
{
    QPointer<SignupScreen> self(this);
    m_askingServer = true;
    // The answer is gathered in a local, so nothing of the screen is touched between the wait and
    // the check of `self`.
    std::optional<AuthProviders> providers;
    try {
        const std::optional<boost::json::value> reply =
            co_await m_scope.api().get(QStringLiteral("/auth/providers"));
        providers = AuthProviders::fromJson(reply ? *reply : boost::json::value());
    } catch (...) {
        // Without the service's word no verification is asked for.
    }
    if (!self)
        co_return;
    m_askingServer = false;
    // After a failed request the flag keeps its initial false, and the main button creates the
    // business without a code. The form behaves the same way until the reply arrives.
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
    // A picker that yields nothing leaves the earlier choice in place.
    if (!self || !chosen)
        co_return;
    m_country = chosen;
    refresh();
}

void SignupScreen::pressMain()
{
    if (m_busy || m_sending)
        return;
    // With verification required, the first press sends the code and, once m_codeSent is set, the
    // next one submits. Without it, the first press submits.
    if (m_verificationRequired && !m_codeSent)
        startDetached(sendCode());
    else
        startDetached(submit());
}

bool SignupScreen::passScreenChecks()
{
    const SignupFieldErrors e = checkSignupFields({m_businessName->text(), m_name->text(), m_email->text(),
                                                   m_mobile->text(), m_password->text(), m_confirm->text()});
    // Each field is given its result on every run, so a message from an earlier run is replaced
    // once the input is corrected.
    m_businessName->setError(e.businessName);
    m_name->setError(e.name);
    m_email->setError(e.email);
    m_mobile->setError(e.mobile);
    m_password->setError(e.password);
    m_confirm->setError(e.confirm);
    if (e.any())
        return false;
    // Country and terms share the single error line, so they are looked at only when the fields
    // are in order, and one at a time.
    if (!m_country) {
        showText(m_error, tr("Please select your country."));
        return false;
    }
    if (!m_terms->isChecked()) {
        showText(m_error, tr("Please accept the terms and conditions."));
        return false;
    }
    // From here on m_country holds a value and the terms are ticked; submit() relies on both.
    return true;
}

QCoro::Task<> SignupScreen::sendCode()
{
    // The checks stand last because they write to the form, which must not happen while a request
    // runs.
    if (m_sending || m_busy || !passScreenChecks())
        co_return;
    // Taken before the wait, so the message below names the address the code was asked for even if
    // the field is edited meanwhile.
    const QString email = m_email->text().trimmed();
    m_sending = true;
    showText(m_error, std::nullopt);
    showText(m_info, std::nullopt);
    refresh();

    QPointer<SignupScreen> self(this);
    const Attempt<boost::json::object> sent = co_await attempt(m_scope.session().sendVerificationCode(email));
    if (!self)
        co_return;
    if (const std::optional<boost::json::object> &reply = sent.result) {
        // Any reply counts, even one saying that no mail went out: the code field and the resend
        // link then appear.
        m_codeSent = true;
        const boost::json::value *devCode = reply->if_contains("devCode");
        const boost::json::value *mailed = reply->if_contains("sent");
        // A code in the reply takes precedence: it is filled into the field, and "sent" is not
        // looked at.
        if (devCode && !devCode->is_null()) {
            const QString code = json::textForm(*devCode);
            m_code->edit()->setText(code);
            showText(m_info, tr("Email isn't set up yet, so here is your code: ") + code);
        } else if (mailed && mailed->is_bool() && mailed->get_bool()) {
            // Only a JSON boolean true leads here; a missing "sent", a null or the string "true"
            // ends in the branch below. The type is tested first because get_bool() requires a
            // boolean.
            showText(m_info, tr("We sent a 6-digit code to ") + email + tr(". Enter it below."));
        } else {
            showText(m_info, tr("Couldn't send the email. Check the platform email settings."));
        }
    } else {
        showText(m_error, failureText(sent.failure, tr("Could not send code: ")));
    }
    // Success and failure both pass here. Left set, the flag would keep the main button busy and
    // block every further attempt.
    m_sending = false;
    refresh();
}

QCoro::Task<> SignupScreen::submit()
{
    if (m_busy || m_sending || !passScreenChecks())
        co_return;
    const QString code = m_code->text().trimmed();
    // Trimming comes before the length test: "12345 " fills the six places of the field but is
    // refused as five characters.
    if (m_verificationRequired && code.size() != kSignupCodeLength) {
        showText(m_error, tr("Enter the 6-digit verification code."));
        co_return;
    }
    // Set only after the last early return, so none of those exits has to undo it.
    m_busy = true;
    showText(m_error, std::nullopt);
    refresh();

    SignupRequest request;
    request.businessName = m_businessName->text().trimmed();
    request.name = m_name->text().trimmed();
    request.email = m_email->text().trimmed();
    request.mobile = m_mobile->text().trimmed();
    // Has a value, since passScreenChecks() refuses a form without a country.
    request.country = *m_country;
    request.businessType = m_businessType->currentText();
    request.password = m_password->text();
    // Without verification the code field is never shown; the empty text is then left out of the
    // request rather than sent as an empty code.
    if (!code.isEmpty())
        request.code = code;
    // A constant will do, because an unticked box has already stopped the submission.
    request.agreeToTerms = true;

    QPointer<SignupScreen> self(this);
    // Kept here: signing in may take this screen away.
    const std::function<void()> onSignedUp = m_onSignedUp;
    const Failure failure = co_await attempt(m_scope.session().signup(std::move(request)));
    // Stands before the check of `self`, so the callback runs even when the screen has gone; after
    // a failure it is not called.
    if (!failure && onSignedUp)
        onSignedUp();
    if (!self)
        co_return;
    if (failure)
        showText(m_error, failureText(failure.error, tr("Sign up failed: ")));
    m_busy = false;
    refresh();
}

// Derives everything shown from the state fields and changes none of them, so it may be called at
// any time after buildForm().
void SignupScreen::refresh()
{
    m_main->setLabel(!m_verificationRequired ? tr("Create business")
                     : m_codeSent            ? tr("Verify & create business")
                                             : tr("Send verification code"));
    m_main->setBusy(m_busy || m_sending);
    m_resend->setText(m_sending ? tr("Sending…") : tr("Resend code"));
    // The link stays enabled during a sign-up; sendCode() turns such a press away by itself.
    m_resend->setEnabled(!m_sending);
    m_codeBlock->setVisible(m_verificationRequired && m_codeSent);
    // Leaving is blocked only while the sign-up request runs, not while a code is being sent.
    m_back->setEnabled(!m_busy);
    m_countryText->setText(m_country.value_or(tr("Select country")));
    // The placeholder is drawn muted; a chosen country goes back to the label's default style.
    m_countryText->setStyleSheet(m_country ? QString() : QStringLiteral("color: %1;").arg(kMuted));
}

} // namespace tandivo::auth
