#pragma once

// What the service answers to the account requests beside signing in, read
// into records so that screens never look into JSON.
//
//     const AuthProviders p = AuthProviders::fromJson(reply);
//     if (p.emailVerification) ...

#include "core/json.h"

#include <QString>

#include <optional>

namespace tandivo {

// The sign-in options the service offers ("/auth/providers").
struct AuthProviders
{
    // New accounts confirm their e-mail address with a code before sign-up.
    bool emailVerification = false;

    // True only for an object whose "emailVerification" is the boolean true.
    static AuthProviders fromJson(const boost::json::value &value);
};

// The answer to a request for a sign-up code ("/auth/send-verification").
struct VerificationCodeReply
{
    // The code itself, when the service could not mail it ("devCode" present and not null).
    std::optional<QString> devCode;
    // The code went out by e-mail ("sent" exactly true).
    bool sent = false;

    static VerificationCodeReply fromJson(const boost::json::object &reply);
};

// The answer to a request for a reset code ("/auth/forgot-password").
struct PasswordResetReply
{
    // The service's own words ("message" as non-empty text); none otherwise.
    std::optional<QString> message;

    static PasswordResetReply fromJson(const boost::json::object &reply);
};

} // namespace tandivo
