#pragma once

// The account requests of the sign-in pages that do not sign in: the
// service's sign-in options, the sign-up e-mail code and the password reset.
// Each returns a record; failures are the client's exceptions.
//
//     AuthService auth(scope.api(), scope.session());
//     const AuthProviders options = co_await auth.providers();
//     const VerificationCodeReply sent = co_await auth.sendVerificationCode(email);

#include "services/session/auth_replies.h"

#include <QCoro/QCoroTask>

namespace tandivo {

class ApiClient;
class Session;

class AuthService
{
public:
    AuthService(ApiClient &client, Session &session);

    // GET "/auth/providers".
    QCoro::Task<AuthProviders> providers();
    // Session::sendVerificationCode, read.
    QCoro::Task<VerificationCodeReply> sendVerificationCode(QString email);
    // Session::requestPasswordReset, read.
    QCoro::Task<PasswordResetReply> requestPasswordReset(QString email);
    // Session::resetPassword; does not sign in.
    QCoro::Task<> resetPassword(QString email, QString code, QString password);

private:
    ApiClient &m_client;
    Session &m_session;
};

} // namespace tandivo
