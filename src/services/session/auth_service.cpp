/*
 * Passes account requests to the client or the session and turns the answers into typed records;
 * the requests are awaited inside these coroutines, so an exception thrown below reaches the
 * caller.
 */
#include "services/session/auth_service.h"

#include "services/session/session.h"

#include "data/remote/api_client.h"

namespace tandivo {

AuthService::AuthService(ApiClient &client, Session &session) : m_client(client), m_session(session) {}

QCoro::Task<AuthProviders> AuthService::providers()
{
    const std::optional<boost::json::value> reply = co_await m_client.get(QStringLiteral("/auth/providers"));
    // With no reply, a null JSON value is handed on, so AuthProviders::fromJson alone decides what
    // an empty answer means.
    co_return AuthProviders::fromJson(reply ? *reply : boost::json::value());
}

QCoro::Task<VerificationCodeReply> AuthService::sendVerificationCode(QString email)
{
    const boost::json::object reply = co_await m_session.sendVerificationCode(std::move(email));
    co_return VerificationCodeReply::fromJson(reply);
}

QCoro::Task<PasswordResetReply> AuthService::requestPasswordReset(QString email)
{
    const boost::json::object reply = co_await m_session.requestPasswordReset(std::move(email));
    co_return PasswordResetReply::fromJson(reply);
}

QCoro::Task<> AuthService::resetPassword(QString email, QString code, QString password)
{
    co_await m_session.resetPassword(std::move(email), std::move(code), std::move(password));
}

} // namespace tandivo
