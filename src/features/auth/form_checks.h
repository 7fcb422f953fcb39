#pragma once

// The checks of the sign-up and password-reset forms. The sign-up checks are
// the kit's field rules, so that the screen's fields and checkSignup agree.
//
//     for (const ui::Rule &rule : FormChecks::mobileRules())
//         mobile->addRule(rule);

#include "shared/ui/rules.h"

#include <QCoreApplication>
#include <QList>

#include <functional>
#include <optional>

namespace tandivo::auth {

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

class FormChecks
{
    Q_DECLARE_TR_FUNCTIONS(FormChecks)
public:
    // An address is accepted when, trimmed, it matches ^[^@\s]+@[^@\s]+\.[^@\s]+$
    // (a blank being any Unicode blank).
    static bool isValidEmail(const QString &text);

    // The rules of each sign-up field, in order.
    static QList<ui::Rule> businessNameRules();
    static QList<ui::Rule> nameRules();
    static QList<ui::Rule> emailRules();
    static QList<ui::Rule> mobileRules();
    static QList<ui::Rule> passwordRules();
    // Equal, exactly, to what `password` reads.
    static QList<ui::Rule> confirmRules(std::function<QString()> password);

    static SignupFieldErrors checkSignup(const SignupForm &form);

    // The first failing check of a new password, in order: the trimmed code has 6
    // characters, the password at least 6, the confirmation equals it.
    static std::optional<QString> newPasswordProblem(const QString &code, const QString &password,
                                                     const QString &confirm);
};

} // namespace tandivo::auth
