/*
 * Reads the replies to account requests leniently: a field that is missing or unusable leaves the
 * record's default in place, so callers test the record and not the JSON.
 */
#include "services/session/auth_replies.h"

#include "core/json_convert.h"

namespace tandivo {

AuthProviders AuthProviders::fromJson(const boost::json::value &value)
{
    AuthProviders p;
    if (const auto *o = value.if_object())
        p.emailVerification = json::flagIfTrue(*o, "emailVerification");
    return p;
}

VerificationCodeReply VerificationCodeReply::fromJson(const boost::json::object &reply)
{
    VerificationCodeReply r;
    const boost::json::value *code = reply.if_contains("devCode");
    // Unlike the message below, the code is not required to be a JSON string; null counts as
    // absent.
    if (code && !code->is_null())
        r.devCode = json::textForm(*code);
    r.sent = json::flagIfTrue(reply, "sent");
    return r;
}

PasswordResetReply PasswordResetReply::fromJson(const boost::json::object &reply)
{
    PasswordResetReply r;
    const boost::json::value *message = reply.if_contains("message");
    // Empty text is treated as no message, so a set optional always holds something to show.
    if (message && message->is_string() && !message->get_string().empty())
        r.message = json::toQString(message->get_string());
    return r;
}

} // namespace tandivo
