#pragma once

// The checks of the sign-up and password-reset forms, as pure functions.

#include <QString>

#include <optional>

namespace tandivo::auth {

// An address is accepted when, trimmed, it matches ^[^@\s]+@[^@\s]+\.[^@\s]+$.
bool isValidEmail(const QString &text);

struct SignupForm
{
    QString businessName;
    QString name;
    QString email;
    QString mobile;
    QString password;
    QString confirm;
};

// Each field's first failing rule as its message; none where the field passes.
struct SignupFieldErrors
{
    std::optional<QString> businessName;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> mobile;
    std::optional<QString> password;
    std::optional<QString> confirm;

    bool any() const;
};

SignupFieldErrors checkSignupFields(const SignupForm &form);

// The first failing check of a new password, in order: the trimmed code has 6
// characters, the password at least 6, the confirmation equals it.
std::optional<QString> newPasswordProblem(const QString &code, const QString &password,
                                          const QString &confirm);

} // namespace tandivo::auth
