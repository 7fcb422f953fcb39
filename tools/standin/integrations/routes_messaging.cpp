// "/messaging/whatsapp" and "/messaging/email": the service would hand these
// to the business's WhatsApp and mail accounts; the stand-in keeps what it
// was asked to send, listed by GET "/messaging/sent" oldest first.
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include <httplib.h>

#include <algorithm>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The record kind shared by keep, which writes, and "/messaging/sent", which lists; the two must
// agree.
constexpr std::string_view kMessageKind = "sent_message";

// Counts digits only, so spaces, "+", dashes and brackets in a phone number do not matter.
size_t digitCount(std::string_view s)
{
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

// The named members as texts; answers 400 and gives nothing when one is
// present but not text. A missing one is "".
std::optional<bj::object> textMembers(const bj::object &body, std::initializer_list<std::string_view> keys,
                                      httplib::Response &res)
{
    // Built from `keys` alone, so other members of the body never reach the stored record.
    bj::object out;
    for (const std::string_view key : keys) {
        const bj::value *v = body.if_contains(key);
        // A JSON null is present but not a string, so it is refused like a number would be.
        if (v && !v->is_string()) {
            std::string message = "\""; // appended: g++ 12 takes "..." + std::string for an overlap
            message.append(key).append("\" must be text.");
            sendError(res, 400, message);
            return std::nullopt;
        }
        // Each key is set even when the body lacks it; the routes rely on this when they call at()
        // without a check.
        out[key] = v ? v->get_string() : bj::string();
    }
    return out;
}

// Completes a message that a route has already checked, stores it and answers. The sender comes
// from `caller`, not from the body, and the time is taken here.
void keep(SharedStore &store, const Caller &caller, std::string_view channel, bj::object message,
          httplib::Response &res)
{
    const std::string id = newRecordId("msg-");
    message["id"] = id;
    message["channel"] = channel;
    message["sentBy"] = caller.userId;
    message["sentAt"] = isoUtc(nowSeconds());
    // The record is stored before the answer is written, so a transaction that throws never leads
    // to a "sent" reply.
    store.transaction([&](StandinStore &s) { s.putRecord(kMessageKind, message); });
    sendJson(res, bj::object{{"id", id}, {"status", "sent"}});
}

} // namespace

void addMessagingRoutes(Routes &routes)
{
    SharedStore &store = routes.store();

    routes.post("/messaging/whatsapp", [&store](const Caller &caller, const httplib::Request &req,
                                                httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The message must be an object.");
        if (!body)
            return;
        std::optional<bj::object> message = textMembers(*body, {"to", "body"}, res);
        if (!message)
            return;
        const std::string to = trimmedText(message->at("to").as_string());
        // Seven digits are enough: "020 12-34" passes, "020 123" has six and does not.
        if (digitCount(to) < 7) {
            sendError(res, 400, "\"to\" must be a phone number.");
            return;
        }
        // Trimmed for this test only; the text is stored with its spaces and line breaks as sent.
        if (trimmedText(message->at("body").as_string()).empty()) {
            sendError(res, 400, "The message is empty.");
            return;
        }
        (*message)["to"] = to;
        keep(store, caller, "whatsapp", std::move(*message), res);
    });

    routes.post("/messaging/email", [&store](const Caller &caller, const httplib::Request &req,
                                             httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The e-mail must be an object.");
        if (!body)
            return;
        std::optional<bj::object> message = textMembers(*body, {"to", "subject", "html", "text"}, res);
        if (!message)
            return;
        const std::string to = trimmedText(message->at("to").as_string());
        const size_t at = to.find('@');
        // Needs something on both sides of the first "@": "a@b" passes, while "@b" and "a@" do
        // not. A space, comma or semicolon would mean a list of addresses, so it is refused too.
        if (at == std::string::npos || at == 0 || at + 1 == to.size() ||
            to.find_first_of(" ,;") != std::string::npos) {
            sendError(res, 400, "\"to\" must be one e-mail address.");
            return;
        }
        // One of the two forms is enough, and the subject may be empty. Nothing is trimmed here,
        // so a body of spaces counts as content.
        if (message->at("html").as_string().empty() && message->at("text").as_string().empty()) {
            sendError(res, 400, "The e-mail is empty.");
            return;
        }
        (*message)["to"] = to;
        keep(store, caller, "email", std::move(*message), res);
    });

    routes.get("/messaging/sent", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        // The records go out whole, with the members that keep added.
        sendJson(res, store.transaction([](StandinStore &s) { return s.records(kMessageKind); }));
    });
}

} // namespace tandivo::standin
