#pragma once

// The pages the sign-in screen opens: sign-up and password reset.

#include <QString>

#include <functional>

class QWidget;

namespace tandivo {
class AppScope;
} // namespace tandivo

namespace tandivo::auth {

// The sign-up page; runs `onSignedUp` after a successful sign-up.
QWidget *makeSignupPage(AppScope &scope, std::function<void()> onSignedUp);

// The password-reset page, its e-mail field started with `initialEmail`;
// runs `onDone(true)` when the password was changed (and closes itself).
QWidget *makeForgotPasswordPage(AppScope &scope, QString initialEmail, std::function<void(bool)> onDone);

} // namespace tandivo::auth
