// The close-of-business summary and the AI assistant, for managers and
// administrators: "/reports/daily-summary" (today's figures, from today's
// documents), its settings (the ten keys, with the business's own contacts
// as fallbacks), "/reports/daily-summary/send" (by e-mail and WhatsApp where
// the messaging settings have a sender and there is a recipient, kept as the
// messages sent; each clientUuid applied once), and "/ai/status",
// "/ai/insights", "/ai/ask", answered from the same figures by their words,
// with no model and no network.
#include "caller_rules.h"
#include "daily_summary.h"
#include "http_json.h"
#include "product_records.h"
#include "routes.h"
#include "service_config.h"
#include "store_reader.h"
#include "text_rules.h"

#include "core/json.h"
#include "core/json_writer.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Answers managers from figures worked out on request, and keeps two kinds of text in the store's
// meta values: the summary settings, and the answer of each send that carried a clientUuid. Every
// handler first asks mayManageBusiness and stops if it refuses. Figures are read through a
// StoreReader snapshot, while settings and sends go through a store transaction. A send takes its
// figures first, then chooses the channels, writes a "sent_message" record for each one used and
// stores its answer; it opens no connection to a mail or messaging service itself.
constexpr std::string_view kSettingsKey = "daily_summary_settings";
// Followed by the clientUuid, this makes one meta key for each send, apart from the settings key.
constexpr std::string_view kSentPrefix = "daily_summary_send:";

// What was saved is returned whole and is not merged with the defaults, so a saved object has to
// hold all ten keys; the settings route below sees to that. Until the first save the summary is
// enabled for 20:00, in the app only, with no contacts of its own.
bj::object storedSettings(StandinStore &s)
{
    const std::optional<std::string> saved = s.meta(kSettingsKey);
    if (saved)
        return tandivo::json::asObject(tandivo::json::parse(std::string_view(*saved)), "summary settings");
    return bj::object{{"enabled", true},     {"hour", 20},           {"minute", 0},
                      {"viaApp", true},      {"viaEmail", false},    {"viaWhatsapp", false},
                      {"skipIfNoSales", true}, {"email", nullptr},   {"whatsapp", nullptr},
                      {"utcOffsetMinutes", 0}};
}

// Lets the settings answer say "no contact" as null, the same way the stored "email" and
// "whatsapp" do.
bj::value orNull(const std::string &text)
{
    return text.empty() ? bj::value(nullptr) : bj::value(text);
}

// A whole number from `low` to `high`.
bool wholeIn(const bj::value &v, int64_t low, int64_t high)
{
    // The kind of the value counts, not only its size: 20 is accepted, while 20.0 held as a double
    // and the text "20" are refused. Both bounds belong to the range.
    if (v.is_int64())
        return v.get_int64() >= low && v.get_int64() <= high;
    if (v.is_uint64())
        return int64_t(v.get_uint64()) >= low && int64_t(v.get_uint64()) <= high;
    return false;
}

// Why the settings cannot be stored, or none.
std::optional<std::string> settingsComplaint(const bj::object &b)
{
    // Each flag has to be present, since a missing one is refused like one of the wrong type. The
    // first complaint found is the one returned.
    for (const char *flag : {"enabled", "viaApp", "viaEmail", "viaWhatsapp", "skipIfNoSales"}) {
        const bj::value *v = b.if_contains(flag);
        if (!v || !v->is_bool())
            return "\"" + std::string(flag) + "\" must be true or false.";
    }
    // contains() comes first because at() throws on a missing key.
    if (!b.contains("hour") || !wholeIn(b.at("hour"), 0, 23))
        return std::string("\"hour\" must be a whole number from 0 to 23.");
    if (!b.contains("minute") || !wholeIn(b.at("minute"), 0, 59))
        return std::string("\"minute\" must be a whole number from 0 to 59.");
    // 840 minutes are 14 hours, to either side of UTC.
    if (!b.contains("utcOffsetMinutes") || !wholeIn(b.at("utcOffsetMinutes"), -840, 840))
        return std::string("\"utcOffsetMinutes\" must be a whole number of minutes from -840 to 840.");
    // Unlike the other keys, the contacts may be missing or null, which leaves the business's own
    // contact to be used.
    for (const char *contact : {"email", "whatsapp"}) {
        const bj::value *v = b.if_contains(contact);
        if (v && !v->is_null() && !v->is_string())
            return "\"" + std::string(contact) + "\" must be text or null.";
    }
    return std::nullopt;
}

// Trimming comes before the test, so a contact of nothing but spaces counts as empty and gives way
// to the fallback.
std::string contactOr(const bj::object &settings, std::string_view key, const std::string &fallback)
{
    const std::string own = trimmedText(configText(settings, key));
    return own.empty() ? fallback : own;
}

// The summary as a message: the day's figures in a few lines.
std::string summaryText(const bj::object &summary, const std::string &currency)
{
    // Figures are printed as JSON writes them, so a number reads the same in the message as in the
    // report's answer. The summary must hold each key used here, as at() throws otherwise.
    const auto figure = [&](std::string_view key) {
        return tandivo::json::writeJson(summary.at(key));
    };
    std::string out = "Today's business, " + std::string(summary.at("date").as_string()) + "\n";
    out += "Takings: " + currency + " " + figure("revenue") + " from " + figure("orders") + " sale(s)\n";
    out += "Gross profit: " + currency + " " + figure("grossProfit") + " (" + figure("margin") + "%)\n";
    out += "Needs restocking: " + figure("restockTotal");
    return out;
}

} // namespace

void addDailySummaryRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    // The handlers copy `read` but hold the store by reference, so the store has to outlive the
    // routes.
    const ReadingOf read = routes.keptReadingOf();

    routes.get("/reports/daily-summary",
               [&store, read](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   // Today is the date on the server's own clock and time zone.
                   StoreReader snapshot(store.file());
                   sendJson(res, dailySummaryAnswer(snapshot, read, QDate::currentDate()));
               });

    routes.get("/reports/daily-summary/settings",
               [&store](const Caller &caller, const httplib::Request &, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   bj::object answer = store.transaction([](StandinStore &s) {
                       bj::object settings = storedSettings(s);
                       const bj::object business = s.settings();
                       // The two fallbacks are added to the answer only. They are not among the
                       // stored keys, so a client may send the whole object back and they are
                       // dropped on saving.
                       settings["fallbackEmail"] = orNull(trimmedText(configText(business, "email")));
                       settings["fallbackPhone"] = orNull(trimmedText(configText(business, "phone")));
                       return settings;
                   });
                   sendJson(res, answer);
               });

    // Stored as sent, the ten keys, once they can be true.
    routes.put("/reports/daily-summary/settings",
               [&store](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
                   if (!mayManageBusiness(caller, res))
                       return;
                   const std::optional<bj::object> body = readJsonObject(req, res, "The settings must be an object.");
                   if (!body)
                       return;
                   if (const std::optional<std::string> why = settingsComplaint(*body)) {
                       sendError(res, 400, *why);
                       return;
                   }
                   bj::object saved;
                   // Copies the known keys one by one, so anything else in the body is left out.
                   // After settingsComplaint only "email" and "whatsapp" can still be missing, and
                   // they are stored as null.
                   for (const char *key : {"enabled", "hour", "minute", "viaApp", "viaEmail", "viaWhatsapp",
                                           "skipIfNoSales", "email", "whatsapp", "utcOffsetMinutes"}) {
                       const bj::value *v = body->if_contains(key);
                       saved[key] = v ? *v : bj::value(nullptr);
                   }
                   store.transaction(
                       [&](StandinStore &s) { s.setMeta(kSettingsKey, tandivo::json::writeJson(saved)); });
                   sendJson(res, saved);
               });

    routes.post("/reports/daily-summary/send", [&store, read](const Caller &caller, const httplib::Request &req,
                                                        httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The request must be an object.");
        if (!body)
            return;
        // The UUID may be left out, but when the key is there it must be text; null is refused
        // too.
        const bj::value *uuid = body->if_contains("clientUuid");
        if (uuid && !uuid->is_string()) {
            sendError(res, 400, "\"clientUuid\" must be text.");
            return;
        }
        // An empty key means the send is not remembered, so each such request sends again.
        const std::string key = uuid ? std::string(kSentPrefix) + std::string(uuid->get_string()) : std::string();
        bj::object summary;
        {
            // The inner block closes the snapshot before the transaction below begins; only the
            // finished summary is carried over.
            StoreReader snapshot(store.file());
            summary = dailySummaryAnswer(snapshot, read, QDate::currentDate());
        }
        const bj::object answer = store.transaction([&](StandinStore &s) {
            // A repeat of a send that went: the same answer, nothing sent again.
            if (!key.empty())
                if (const std::optional<std::string> done = s.meta(key))
                    return tandivo::json::asObject(tandivo::json::parse(std::string_view(*done)), "send");
            const bj::object settings = storedSettings(s);
            // The business's own e-mail and phone stand in where the settings name no contact.
            const bj::object business = s.settings();
            const bj::object messaging = serviceConfig(s, "messaging");
            const std::string emailTo = contactOr(settings, "email", trimmedText(configText(business, "email")));
            const std::string phoneTo = contactOr(settings, "whatsapp", trimmedText(configText(business, "phone")));
            // A sender counts only when complete: host, user and password for e-mail, token and
            // phone id for WhatsApp. The viaEmail and viaWhatsapp settings are not consulted,
            // since this send was asked for directly.
            const bool emailSender = hasConfigText(messaging, "smtpHost") && hasConfigText(messaging, "smtpUser") &&
                                     hasConfigText(messaging, "smtpPass");
            const bool whatsappSender = hasConfigText(messaging, "waToken") && hasConfigText(messaging, "waPhoneId");
            const std::string text = summaryText(summary, configText(business, "currency"));
            // Writes one record for each channel, with an id of its own and the same text under
            // both "text" and "body".
            const auto keep = [&](std::string_view channel, const std::string &to) {
                bj::object message{{"id", newRecordId("msg-")}, {"channel", channel},   {"to", to},
                                   {"subject", "Today's business"}, {"text", text},       {"body", text},
                                   {"purpose", "dailySummary"},     {"sentBy", caller.userId},
                                   {"sentAt", isoUtc(nowSeconds())}};
                s.putRecord("sent_message", message);
            };
            // The channels are decided separately. With a complete e-mail sender and an address
            // but no WhatsApp token, one record is written and the answer is email true, whatsapp
            // false.
            const bool byEmail = emailSender && !emailTo.empty();
            const bool byWhatsapp = whatsappSender && !phoneTo.empty();
            if (byEmail)
                keep("email", emailTo);
            if (byWhatsapp)
                keep("whatsapp", phoneTo);
            bj::object sent{{"email", byEmail}, {"whatsapp", byWhatsapp}};
            // Stored in the transaction that writes the message records, and as the same JSON that
            // the lookup at its start parses for a repeat.
            if (!key.empty())
                s.setMeta(key, tandivo::json::writeJson(sent));
            return sent;
        });
        sendJson(res, answer);
    });

    routes.get("/ai/status", [](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        // A fixed answer: the assistant needs no setup, so nothing is read from the store.
        sendJson(res, bj::object{{"enabled", true}});
    });

    routes.get("/ai/insights", [&store, read](const Caller &caller, const httplib::Request &, httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        StoreReader snapshot(store.file());
        sendJson(res, bj::object{{"insights", assistantInsights(snapshot, read, QDate::currentDate())}});
    });

    routes.post("/ai/ask", [&store, read](const Caller &caller, const httplib::Request &req, httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The question must be an object.");
        if (!body)
            return;
        const bj::value *q = body->if_contains("question");
        // A question of spaces alone is refused, but trimming serves only this test: the text goes
        // on to assistantAnswer as it was typed.
        if (!q || !q->is_string() || trimmedText(q->get_string()).empty()) {
            sendError(res, 400, "\"question\" must be text that is not empty.");
            return;
        }
        StoreReader snapshot(store.file());
        sendJson(res, bj::object{{"answer", assistantAnswer(snapshot, read, QDate::currentDate(),
                                                            std::string(q->get_string()))}});
    });
}

} // namespace tandivo::standin
