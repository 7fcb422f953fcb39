// Sign-up with e-mail verification, and password reset. The stand-in sends
// no e-mail; the address picks what a code request answers:
//   "+devcode" in it: the code comes back in the answer (as a service whose
//                     e-mail is not set up gives it);
//   "+nomail" in it:  sending fails (sign-up: "sent" false; reset: 503);
//   otherwise:        the code counts as sent and is shown nowhere.

#include "auth_reply.h"
#include "credentials.h"
#include "http_json.h"
#include "json_members.h"
#include "one_time_codes.h"
#include "routes.h"
#include "text_rules.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Used by sign-up and reset alike. Both error messages spell the number out, so they have to
// change with it.
constexpr size_t kMinPassword = 6;
constexpr std::string_view kBadEmail = "Enter a valid email address.";
constexpr std::string_view kTaken = "An account with this email already exists.";
constexpr std::string_view kResetSent = "If that email has an account, we've sent it a reset code.";

enum class Delivery { mailed, shown, failed };

// Looks at the lower-case key, so "+DevCode" works too. An address with both marks counts as
// shown, because "+devcode" is tested first.
Delivery deliveryFor(std::string_view email)
{
    const std::string key = addressKey(email);
    if (key.find("+devcode") != std::string::npos)
        return Delivery::shown;
    if (key.find("+nomail") != std::string::npos)
        return Delivery::failed;
    return Delivery::mailed;
}

// What the account handlers share. The two kinds keep the codes apart: a reset code cannot verify
// a sign-up, and issuing one kind leaves the other in place. `store` must stay the first member,
// because the initialisers of the other two use it.
struct Accounts
{
    SharedStore &store;
    OneTimeCodes signupCodes{store, "signup_code"};
    OneTimeCodes resetCodes{store, "reset_code"};

    // True only for the moment of the lookup, as the transaction has ended when the answer is
    // used; signup therefore looks again in the transaction that writes.
    bool taken(const std::string &email)
    {
        return store.transaction([&](StandinStore &s) { return s.userByEmail(email).has_value(); });
    }
};

// The e-mail member of a body, trimmed; answers 400 and gives nothing when it is no address.
std::optional<std::string> emailOf(const httplib::Request &req, httplib::Response &res,
                                   std::optional<bj::object> *bodyOut = nullptr)
{
    std::optional<bj::object> body = readJsonObject(req, res, kBadEmail);
    if (!body)
        return std::nullopt;
    // A missing member becomes "" and fails the address test like any other bad input. When the
    // result is empty the error has already been answered, so callers simply return.
    const std::string email = trimmedText(textMember(*body, "email").value_or(""));
    if (!looksLikeEmail(email)) {
        sendError(res, 400, kBadEmail);
        return std::nullopt;
    }
    // Filled only on success, so a caller that got an address can use the body without testing it.
    if (bodyOut)
        *bodyOut = std::move(body);
    return email;
}

void sendVerification(Accounts &a, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<std::string> email = emailOf(req, res);
    if (!email)
        return;
    // Asked before a code is issued, so an address that has an account gets no sign-up code filed.
    if (a.taken(*email)) {
        sendError(res, 409, kTaken);
        return;
    }
    // The code is filed whatever the delivery turns out to be, and replaces an earlier one for the
    // address. Even with "sent" false it is live, which is what makes the "devCode" answer usable.
    const std::string code = a.signupCodes.issue(*email);
    switch (deliveryFor(*email)) {
    case Delivery::shown:
        sendJson(res, bj::object{{"sent", false}, {"devCode", code}});
        return;
    case Delivery::failed:
        sendJson(res, bj::object{{"sent", false}});
        return;
    case Delivery::mailed:
        sendJson(res, bj::object{{"sent", true}});
        return;
    }
}

// Takes the first 16 hex digits of a new token, 8 random bytes: "biz-" gives an id of 20
// characters.
std::string newId(std::string_view prefix)
{
    return std::string(prefix) + newToken().substr(0, 16);
}

void signup(Accounts &a, const httplib::Request &req, httplib::Response &res)
{
    std::optional<bj::object> body;
    const std::optional<std::string> email = emailOf(req, res, &body);
    if (!email)
        return;
    // A missing member, one that is only blanks and an empty one all come out as "", so one test
    // for empty covers them.
    const auto text = [&](std::string_view key) { return trimmedText(textMember(*body, key).value_or("")); };
    const std::string businessName = text("businessName"), name = text("name"), mobile = text("mobile"),
                      country = text("country"), businessType = text("businessType");
    // Not trimmed, unlike the other members: blanks are part of a password, and trimming here
    // would store a hash for something other than what was typed.
    const std::string password = textMember(*body, "password").value_or("");
    if (businessName.empty() || name.empty() || mobile.empty() || country.empty() || businessType.empty()) {
        sendError(res, 400, "Business name, name, mobile number, country and business type are required.");
        return;
    }
    if (password.size() < kMinPassword) {
        sendError(res, 400, "The password needs at least 6 characters.");
        return;
    }
    const bj::value *terms = body->if_contains("agreeToTerms");
    // Only the JSON value true passes; the text "true" or the number 1 does not.
    if (!terms || !terms->is_bool() || !terms->get_bool()) {
        sendError(res, 400, "Please accept the terms and conditions.");
        return;
    }
    if (a.taken(*email)) {
        sendError(res, 409, kTaken);
        return;
    }
    // Checked last because the right code is spent by the check: a missing field or a short
    // password found earlier leaves it usable for the next attempt.
    if (!a.signupCodes.use(*email, text("code"))) {
        sendError(res, 400, "The verification code is wrong or has expired.");
        return;
    }

    const std::string businessId = newId("biz-");
    const std::string userId = newId("user-");
    // Built before the transaction opens, so the slow password hash does not hold the store. The
    // user carries the business's id and the business its owner's id, which is why both ids are
    // made first.
    const UserRecord owner{userId,
                           bj::object{{"id", userId},
                                      {"name", name},
                                      {"email", *email},
                                      {"mobile", mobile},
                                      {"role", "ADMIN"},
                                      {"position", nullptr},
                                      {"branchId", nullptr},
                                      {"active", true},
                                      {"canPrintOrders", true},
                                      {"canRefund", true},
                                      {"canAdjustStock", true},
                                      {"maxDiscountPct", nullptr},
                                      {"isOwner", true},
                                      {"businessId", businessId}},
                           hashPassword(password)};
    const bj::object business{{"id", businessId},         {"name", businessName}, {"type", businessType},
                              {"country", country},       {"mobile", mobile},     {"ownerId", owner.id},
                              {"createdAt", nowSeconds()}};
    // The lookup and both writes share one transaction, so of two sign-ups racing for an address
    // only one gets through. The code is already spent by then, so the loser gets the 409 without
    // it.
    const bool created = a.store.transaction([&](StandinStore &s) {
        if (s.userByEmail(*email))
            return false; // signed up meanwhile
        s.putRecord("business", business);
        s.putUser(owner.json, owner.passwordHash);
        return true;
    });
    if (!created) {
        sendError(res, 409, kTaken);
        return;
    }
    sendJson(res, signInReply(a.store, owner));
}

void forgotPassword(Accounts &a, const httplib::Request &req, httplib::Response &res)
{
    const std::optional<std::string> email = emailOf(req, res);
    if (!email)
        return;
    const Delivery delivery = deliveryFor(*email);
    // Answered before the account is looked up, so the 503 depends on the address alone and does
    // not tell whether it has an account.
    if (delivery == Delivery::failed) {
        sendError(res, 503, "Email is not set up on this server, so no reset code can be sent.");
        return;
    }
    // The same answer, and about the same time, whether or not the address has an account.
    const bool known = a.taken(*email);
    // issue hashes the code it makes, so an unknown address gets one hash as well to take about as
    // long. The decoy's result is never sent, because the branch that shows `code` requires
    // `known`.
    const std::string code = known ? a.resetCodes.issue(*email) : hashPassword("decoy");
    if (known && delivery == Delivery::shown) {
        sendJson(res, bj::object{
                          {"message",
                           "Email isn't set up on this server, so here is your reset code: " + code + "."}});
        return;
    }
    sendJson(res, bj::object{{"message", kResetSent}});
}

void resetPassword(Accounts &a, const httplib::Request &req, httplib::Response &res)
{
    std::optional<bj::object> body;
    const std::optional<std::string> email = emailOf(req, res, &body);
    if (!email)
        return;
    const std::string password = textMember(*body, "password").value_or("");
    // Comes before the code is checked, so a password that is too short costs neither the code nor
    // one of its tries.
    if (password.size() < kMinPassword) {
        sendError(res, 400, "Your new password needs at least 6 characters.");
        return;
    }
    const std::optional<UserRecord> user =
        a.store.transaction([&](StandinStore &s) { return s.userByEmail(*email); });
    // For an unknown address the code check is skipped, and the answer is the same as for a wrong
    // code. Any code right for a known address is spent here, before the new hash is stored.
    if (!user || !a.resetCodes.use(*email, trimmedText(textMember(*body, "code").value_or("")))) {
        sendError(res, 400, "The code is wrong or has expired.");
        return;
    }
    // Hashed outside the transaction, which then has only the finished text to store.
    const std::string hash = hashPassword(password);
    a.store.transaction([&](StandinStore &s) { s.setPasswordHash(user->id, hash); });
    sendJson(res, bj::object{{"ok", true}});
}

} // namespace

void addAccountRoutes(Routes &routes)
{
    // Each handler that needs the accounts holds this pointer, which keeps them alive after this
    // function returns. The code objects refer to the store and not to the struct around them, so
    // moving the struct into shared memory leaves their references valid.
    auto accounts = std::make_shared<Accounts>(Accounts{routes.store()});
    routes.openGet("/auth/providers", [](const httplib::Request &, httplib::Response &res) {
        sendJson(res, bj::object{{"emailVerification", true}});
    });
    routes.openPost("/auth/send-verification",
                    [accounts](const httplib::Request &req, httplib::Response &res) {
                        sendVerification(*accounts, req, res);
                    });
    routes.openPost("/auth/signup", [accounts](const httplib::Request &req, httplib::Response &res) {
        signup(*accounts, req, res);
    });
    routes.openPost("/auth/forgot-password", [accounts](const httplib::Request &req, httplib::Response &res) {
        forgotPassword(*accounts, req, res);
    });
    routes.openPost("/auth/reset-password", [accounts](const httplib::Request &req, httplib::Response &res) {
        resetPassword(*accounts, req, res);
    });
}

} // namespace tandivo::standin
