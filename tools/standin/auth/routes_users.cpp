// "/users": the accounts of the business. Managers and administrators list
// them (a cashier would read every colleague's e-mail); only administrators
// add or change one. Passwords are kept as salted hashes, as sign-in reads
// them, and never shown. No change may leave the business without an active
// administrator.
#include "caller_rules.h"
#include "credentials.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr size_t kMinUserPassword = 6;

// The 403 is sent here, so a caller that gets false must return without answering again.
bool isAdministrator(const Caller &caller, httplib::Response &res)
{
    if (caller.role() == "ADMIN")
        return true;
    sendError(res, 403, "Only an administrator can add or change users.");
    return false;
}

// The comparison is exact: "admin" in small letters is refused.
bool isKnownRole(std::string_view role)
{
    return role == "ADMIN" || role == "MANAGER" || role == "CASHIER";
}

// A text member, null or missing: none; another kind: false.
bool textOrNullMember(const bj::object &o, std::string_view key, std::optional<std::string> &out)
{
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null())
        return true;
    if (!v->is_string())
        return false;
    // Text made only of blanks leaves `out` as it was, so a branchId of "  " counts as none and no
    // branch is looked up for it.
    const std::string text = trimmedText(v->get_string());
    if (!text.empty())
        out = text;
    return true;
}

// A missing or null flag takes `def`; false comes back only for another kind, such as 1 or "true".
// `def` is a copy, so one variable may serve as both `def` and `out`, as readUser does with
// `active`.
bool flagMember(const bj::object &o, std::string_view key, bool def, bool &out)
{
    const bj::value *v = o.if_contains(key);
    if (!v || v->is_null()) {
        out = def;
        return true;
    }
    if (!v->is_bool())
        return false;
    out = v->get_bool();
    return true;
}

// `json` is both the record to store and the reply, so the password travels beside it and never
// inside it. No password means the stored hash stays.
struct UserChange
{
    bj::object json;
    std::optional<std::string> password;
};

// The user a body describes, over `held` when one is changed; or the refusal already sent.
std::optional<UserChange> readUser(SharedStore &store, const httplib::Request &req, httplib::Response &res,
                                   const std::optional<bj::object> &held)
{
    const std::optional<bj::object> body = readJsonObject(req, res, "The user must be an object.");
    if (!body)
        return std::nullopt;
    // Name and e-mail do not fall back to `held`, so an edit must send both again. The role does;
    // for a new user a missing role becomes "" and fails isKnownRole.
    const std::string name = trimmedText(textMember(*body, "name").value_or(""));
    const std::string email = trimmedText(textMember(*body, "email").value_or(""));
    const std::string role = textMember(*body, "role").value_or(held ? textMember(*held, "role").value_or("") : "");
    if (name.empty()) {
        sendError(res, 400, "\"name\" is required.");
        return std::nullopt;
    }
    if (email.find('@') == std::string::npos) {
        sendError(res, 400, "\"email\" must be an e-mail address.");
        return std::nullopt;
    }
    if (!isKnownRole(role)) {
        sendError(res, 400, "\"role\" must be ADMIN, MANAGER or CASHIER.");
        return std::nullopt;
    }
    std::optional<std::string> position, branchId;
    if (!textOrNullMember(*body, "position", position) || !textOrNullMember(*body, "branchId", branchId)) {
        sendError(res, 400, "\"position\" and \"branchId\" must be text or null.");
        return std::nullopt;
    }
    // Only a branch that was named is looked up. The transaction hands back just whether it
    // exists, so no record is carried out of it.
    if (branchId && !store.transaction([&](StandinStore &s) { return s.record("branch", *branchId).has_value(); })) {
        sendError(res, 422, "There is no such branch.");
        return std::nullopt;
    }
    bool print = true, refund = true, stock = true;
    // An edit that leaves out "active" keeps the stored state, while the three rights go to true
    // when left out, whatever the stored user has.
    bool active = held ? tandivo::json::flagUnlessFalse(*held, "active") : true;
    if (!flagMember(*body, "canPrintOrders", true, print) || !flagMember(*body, "canRefund", true, refund) ||
        !flagMember(*body, "canAdjustStock", true, stock) || !flagMember(*body, "active", active, active)) {
        sendError(res, 400, "The rights and \"active\" must be true or false.");
        return std::nullopt;
    }
    // Any "active" in a new user's body is refused, even true or null, since the test is for the
    // member and not its value.
    if (!held && body->contains("active")) {
        sendError(res, 400, "A new user is always active.");
        return std::nullopt;
    }
    // A null cap means none was set. The bounds themselves are accepted: 0 and 100 pass, 100.5
    // does not.
    bj::value cap = nullptr;
    if (const bj::value *c = body->if_contains("maxDiscountPct"); c && !c->is_null()) {
        const std::optional<double> pct = tandivo::json::numberOf(*c);
        if (!pct || *pct < 0 || *pct > 100) {
            sendError(res, 400, "\"maxDiscountPct\" must be a percentage from 0 to 100, or null.");
            return std::nullopt;
        }
        cap = *pct;
    }
    // A null password counts as not sent. One that is sent is kept exactly as typed, blanks
    // included, unlike the trimmed name and e-mail.
    std::optional<std::string> password;
    if (const bj::value *p = body->if_contains("password"); p && !p->is_null()) {
        if (!p->is_string() || p->get_string().size() < kMinUserPassword) {
            sendError(res, 400, "The password needs at least 6 characters.");
            return std::nullopt;
        }
        password = std::string(p->get_string());
    }
    if (!held && !password) {
        sendError(res, 400, "A new user needs a password of at least 6 characters.");
        return std::nullopt;
    }
    // An administrator holds every right and no cap.
    const bool admin = role == "ADMIN";
    // Starting from the stored user keeps members this function does not set, such as the
    // "isOwner" that the sign-in reply reads. The body is never copied in whole, so a caller
    // cannot slip such a member in.
    bj::object user = held.value_or(bj::object{});
    user["name"] = name;
    user["email"] = email;
    user["role"] = role;
    user["position"] = position ? bj::value(*position) : bj::value(nullptr);
    user["branchId"] = branchId ? bj::value(*branchId) : bj::value(nullptr);
    user["active"] = active;
    user["canPrintOrders"] = admin || print;
    user["canRefund"] = admin || refund;
    user["canAdjustStock"] = admin || stock;
    user["maxDiscountPct"] = admin ? bj::value(nullptr) : cap;
    return UserChange{std::move(user), std::move(password)};
}

bool isActiveAdministrator(const bj::object &user)
{
    return textMember(user, "role") == std::optional<std::string>("ADMIN") &&
           tandivo::json::flagUnlessFalse(user, "active");
}

// Serves both adding (`id` is none) and changing. The role of the caller is checked first, then
// that the user exists, then the body; each failing step has already answered, so the function
// just returns.
void saveUser(SharedStore &store, std::optional<std::string> id, const Caller &caller, const httplib::Request &req,
              httplib::Response &res)
{
    if (!isAdministrator(caller, res))
        return;
    std::optional<UserRecord> held;
    if (id) {
        held = store.transaction([&](StandinStore &s) { return s.userById(*id); });
        if (!held) {
            sendError(res, 404, "Not found.");
            return;
        }
    }
    // readUser lets a new user through only with a password. So when no password came, `held` is
    // set and its hash can be reused below.
    std::optional<UserChange> change =
        readUser(store, req, res, held ? std::optional<bj::object>(held->json) : std::optional<bj::object>());
    if (!change)
        return;
    // Hashed before the lock: the hash is slow on purpose.
    const std::string hash = change->password ? hashPassword(*change->password) : held->passwordHash;
    const std::string key = id.value_or(newRecordId("user-"));
    // Set after the body was read, so the id comes from the address or is newly made, never from
    // the body.
    change->json["id"] = key;
    enum class Outcome { saved, taken, lastAdmin };
    // Both checks and the write share one transaction. Apart, two requests that each demote one of
    // the last two administrators could both see the other still in place, and both would be
    // saved.
    const Outcome outcome = store.transaction([&](StandinStore &s) {
        const std::string email(change->json.at("email").as_string());
        // Finding the user's own record is no clash, so an edit may keep its e-mail address.
        if (const std::optional<UserRecord> other = s.userByEmail(email); other && other->id != key)
            return Outcome::taken;
        // Counts administrators as they would be after the save: this user by the new record, the
        // others by the stored ones. If user-1 is the only administrator and becomes a MANAGER,
        // the new record does not count and the stored one is skipped by its id, so the change is
        // refused. Counting the stored one would let it through.
        bool adminLeft = isActiveAdministrator(change->json);
        for (const bj::value &u : s.users()) {
            if (textMember(u.as_object(), "id") != std::optional<std::string>(key) &&
                isActiveAdministrator(u.as_object()))
                adminLeft = true;
        }
        if (!adminLeft)
            return Outcome::lastAdmin;
        s.putUser(change->json, hash);
        return Outcome::saved;
    });
    if (outcome == Outcome::taken) {
        sendError(res, 409, "Another user has this e-mail address.");
        return;
    }
    if (outcome == Outcome::lastAdmin) {
        sendError(res, 409, "The business needs at least one active administrator.");
        return;
    }
    sendJson(res, change->json, id ? 200 : 201);
}

} // namespace

// The handlers run long after this function returns. They hold a reference to the store behind
// `routes`, which must outlive them.
void addUserRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/users", [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        sendJson(res, store.transaction([](StandinStore &s) { return s.users(); }));
    });
    routes.post("/users", [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
        saveUser(store, std::nullopt, caller, req, res);
    });
    // The pattern takes one path segment of at least one character; matches[1] is that segment,
    // the user's id.
    routes.put(R"(/users/([^/]+))",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   saveUser(store, req.matches[1].str(), caller, req, res);
               });
}

} // namespace tandivo::standin
