#include "auth_reply.h"
#include "credentials.h"
#include "http_json.h"
#include "json_members.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

constexpr std::string_view kInvalid = "Invalid email or password.";

// Compared against when the e-mail is unknown, so that a wrong address takes
// as long to refuse as a wrong password.
const std::string &decoyHash()
{
    static const std::string hash = hashPassword("decoy");
    return hash;
}

void login(SharedStore &store, const httplib::Request &req, httplib::Response &res)
{
    constexpr std::string_view required = "Email and password are required.";
    const std::optional<boost::json::object> body = readJsonObject(req, res, required);
    if (!body)
        return;
    const std::optional<std::string> email = textMember(*body, "email");
    const std::optional<std::string> password = textMember(*body, "password");
    if (!email || !password) {
        sendError(res, 400, required);
        return;
    }
    const std::optional<UserRecord> user =
        store.transaction([&](StandinStore &s) { return s.userByEmail(trimmedText(*email)); });

    // The slow hash runs outside the store's lock.
    const bool matches = verifyPassword(*password, user ? user->passwordHash : decoyHash());
    if (!user || !matches || !tandivo::json::flagUnlessFalse(user->json, "active")) {
        sendError(res, 401, kInvalid);
        return;
    }
    sendJson(res, signInReply(store, *user));
}

} // namespace

void addAuthRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.openPost("/auth/login", [&store](const httplib::Request &req, httplib::Response &res) {
        login(store, req, res);
    });
}

} // namespace tandivo::standin
