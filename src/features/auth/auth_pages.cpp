/*
 * Creates the two screens and returns them as plain QWidget pointers, so that callers depend on
 * neither screen's class.
 */
#include "features/auth/auth_pages.h"

#include "features/auth/forgot_password_screen.h"
#include "features/auth/signup_screen.h"

namespace tandivo::auth {

QWidget *makeSignupPage(AppScope &scope, std::function<void()> onSignedUp)
{
    return new SignupScreen(scope, std::move(onSignedUp));
}

QWidget *makeForgotPasswordPage(AppScope &scope, QString initialEmail, std::function<void(bool)> onDone)
{
    // No parent is given here, so the caller has to take ownership.
    return new ForgotPasswordScreen(scope, std::move(initialEmail), std::move(onDone));
}

} // namespace tandivo::auth
