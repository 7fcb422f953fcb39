#include "features/auth/form_checks.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace tandivo::auth {

namespace {

constexpr int kMinPassword = 6;
constexpr int kMinMobileDigits = 7;
constexpr int kCodeLength = 6;

QString tr(const char *text)
{
    return QCoreApplication::translate("FormChecks", text);
}

std::optional<QString> required(const QString &text, const char *message)
{
    if (text.trimmed().isEmpty())
        return tr(message);
    return std::nullopt;
}

qsizetype digitCount(const QString &text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

bool isValidEmail(const QString &text)
{
    // \s as in the rule's own dialect: any Unicode blank.
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(text.trimmed()).hasMatch();
}

bool SignupFieldErrors::any() const
{
    return businessName || name || email || mobile || password || confirm;
}

SignupFieldErrors checkSignupFields(const SignupForm &form)
{
    SignupFieldErrors e;
    e.businessName = required(form.businessName, "Business name is required");
    e.name = required(form.name, "Your full name is required");
    e.email = required(form.email, "Email is required");
    if (!e.email && !isValidEmail(form.email))
        e.email = tr("Enter a valid email");
    e.mobile = required(form.mobile, "Mobile number is required");
    if (!e.mobile && digitCount(form.mobile) < kMinMobileDigits)
        e.mobile = tr("Enter a valid mobile number");
    if (form.password.size() < kMinPassword)
        e.password = tr("At least 6 characters");
    if (form.confirm != form.password)
        e.confirm = tr("Passwords do not match");
    return e;
}

std::optional<QString> newPasswordProblem(const QString &code, const QString &password,
                                          const QString &confirm)
{
    if (code.trimmed().size() != kCodeLength)
        return tr("Enter the 6-digit code from the email.");
    if (password.size() < kMinPassword)
        return tr("Your new password needs at least 6 characters.");
    if (confirm != password)
        return tr("The two passwords don't match.");
    return std::nullopt;
}

} // namespace tandivo::auth
