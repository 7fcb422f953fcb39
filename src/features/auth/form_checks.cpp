/*
 * Checks the sign-up and reset forms before anything is sent. Each sign-up field has a list of
 * rules, where a rule returns a message on failure and nothing on success; checkSignup runs each
 * list over a whole form and keeps the first message per field. The reset form has its own check,
 * newPasswordProblem, which returns a single message for the whole form.
 */
#include "features/auth/form_checks.h"

#include <QRegularExpression>

#include <algorithm>

namespace tandivo::auth {

namespace {

constexpr int kMinPasswordLength = 6;
constexpr int kMinMobileDigits = 7;
constexpr int kNewPasswordCodeLength = 6;

qsizetype digitCount(const QString &text)
{
    // Only ASCII digits count, so separators are ignored: "077-123 4" has 7 digits and passes the
    // mobile rule, "12-34-56" has 6 and fails.
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<QString> firstFailure(const QList<ui::Rule> &rules, const QString &value)
{
    for (const ui::Rule &rule : rules) {
        // The first message wins, so the order of a list decides what the user reads; the
        // "required" rules therefore stand before the format rules.
        if (std::optional<QString> message = rule(value))
            return message;
    }
    return std::nullopt;
}

} // namespace

bool SignupFieldErrors::any() const
{
    // Tests whether a message is present, not what it says, so even an empty message counts as an
    // error.
    return businessName || name || email || mobile || password || confirm;
}

bool FormChecks::isValidEmail(const QString &text)
{
    // \s as in the rule's own dialect: any Unicode blank.
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text.trimmed()).hasMatch();
}

QList<ui::Rule> FormChecks::businessNameRules()
{
    return {ui::rules::required(tr("Business name is required"))};
}

QList<ui::Rule> FormChecks::nameRules()
{
    return {ui::rules::required(tr("Your full name is required"))};
}

QList<ui::Rule> FormChecks::emailRules()
{
    return {ui::rules::required(tr("Email is required")),
            [message = tr("Enter a valid email")](const QString &v) -> std::optional<QString> {
                if (!isValidEmail(v))
                    return message;
                return std::nullopt;
            }};
}

QList<ui::Rule> FormChecks::mobileRules()
{
    return {ui::rules::required(tr("Mobile number is required")),
            [message = tr("Enter a valid mobile number")](const QString &v) -> std::optional<QString> {
                if (digitCount(v) < kMinMobileDigits)
                    return message;
                return std::nullopt;
            }};
}

QList<ui::Rule> FormChecks::passwordRules()
{
    // Counted as typed: blanks count, and an empty password fails this rule too.
    return {[message = tr("At least 6 characters")](const QString &v) -> std::optional<QString> {
        // size() counts UTF-16 units, so a character outside the basic plane, such as most emoji,
        // counts as two and three of them reach the minimum.
        if (v.size() < kMinPasswordLength)
            return message;
        return std::nullopt;
    }};
}

QList<ui::Rule> FormChecks::confirmRules(std::function<QString()> password)
{
    return {[password = std::move(password),
             message = tr("Passwords do not match")](const QString &v) -> std::optional<QString> {
        // The password is fetched anew at each check, so the rule follows later edits of the other
        // field. Whatever the function refers to must outlive the rule.
        if (v != password())
            return message;
        return std::nullopt;
    }};
}

SignupFieldErrors FormChecks::checkSignup(const SignupForm &form)
{
    SignupFieldErrors e;
    e.businessName = firstFailure(businessNameRules(), form.businessName);
    e.name = firstFailure(nameRules(), form.name);
    e.email = firstFailure(emailRules(), form.email);
    e.mobile = firstFailure(mobileRules(), form.mobile);
    e.password = firstFailure(passwordRules(), form.password);
    // Capturing the form by reference is enough because the rules are gone by the end of this
    // statement.
    e.confirm = firstFailure(confirmRules([&form] { return form.password; }), form.confirm);
    return e;
}

std::optional<QString> FormChecks::newPasswordProblem(const QString &code, const QString &password,
                                                      const QString &confirm)
{
    // Blanks around the code are forgiven: " 123456 " has 8 characters but 6 once trimmed. The
    // password below is measured and compared untrimmed.
    if (code.trimmed().size() != kNewPasswordCodeLength)
        return tr("Enter the 6-digit code from the email.");
    if (password.size() < kMinPasswordLength)
        return tr("Your new password needs at least 6 characters.");
    if (confirm != password)
        return tr("The two passwords don't match.");
    return std::nullopt;
}

} // namespace tandivo::auth
