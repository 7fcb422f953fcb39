// "/customers" (list, create, update) and "/pricing-categories". A save is
// checked as the service checks it: a name, an e-mail that reads as one, a
// credit limit of at least 0 and a known price tier (or null); the e-mail and
// name are refused as field errors, 422 {"error":{"fieldErrors":{...}}}.
#include "auth_reply.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "routes.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <array>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

constexpr std::string_view kCustomerKind = "customer";
// Keys that customerFrom copies from the body as optional text. A new text field needs an entry
// here or the save drops it. The size is written out and has to match the list, since a larger one
// would leave empty keys at the end.
constexpr std::array<std::string_view, 13> kCustomerTexts{
    "companyName", "phone",  "mobile",  "whatsappNumber", "email", "website", "address",
    "city",        "region", "country", "taxId",          "notes", "type"};

// The message is wrapped in an array under the field's name, so a missing name answers
// {"error":{"fieldErrors":{"name":["Give the customer a name."]}}}.
void sendCustomerFieldError(httplib::Response &res, std::string_view field, std::string_view message)
{
    sendJson(res, bj::object{{"error", bj::object{{"fieldErrors", bj::object{{field, bj::array{message}}}}}}},
             422);
}

// The customer to store under `id`, or none after answering why not.
std::optional<bj::object> customerFrom(StandinStore &s, const bj::object &body, const std::string &id,
                                       httplib::Response &res)
{
    // A name made of spaces trims to nothing and is refused like a missing one.
    const std::string name = trimmedText(textMember(body, "name").value_or(""));
    if (name.empty()) {
        sendCustomerFieldError(res, "name", "Give the customer a name.");
        return std::nullopt;
    }
    // Built up from nothing instead of copied from the body, so keys not named in this function
    // are dropped. On an update, a text field left out of the body therefore becomes null and does
    // not keep its old value.
    bj::object c{{"id", id}, {"name", name}};
    for (const std::string_view key : kCustomerTexts) {
        const bj::value *v = body.if_contains(key);
        if (v && !v->is_string() && !v->is_null()) {
            // Appended, not "..." + std::string: g++ 12 warns of an overlapping copy in release.
            std::string message = "\"";
            message.append(key).append("\" must be text.");
            sendError(res, 400, message);
            return std::nullopt;
        }
        c[key] = v && v->is_string() ? bj::value(trimmedText(v->get_string())) : bj::value(nullptr);
    }
    if (c["type"].is_null())
        c["type"] = "Individual";
    // The email is trimmed text or null by now. Null and empty text both skip the format check, so
    // a customer can be saved without an address.
    const std::string email = c["email"].is_string() ? std::string(c["email"].get_string()) : "";
    if (!email.empty() && !looksLikeEmail(email)) {
        sendCustomerFieldError(res, "email", "Enter a valid email address.");
        return std::nullopt;
    }
    const bj::value *credit = body.if_contains("creditLimit");
    // A limit left out counts as 0. One that was sent but does not read as a number leaves this
    // empty and is refused below along with negatives.
    const std::optional<double> limit = credit ? tandivo::json::numberOf(*credit) : 0.0;
    if (!limit || *limit < 0) {
        sendError(res, 400, "\"creditLimit\" must be a number of at least 0.");
        return std::nullopt;
    }
    c["creditLimit"] = *limit;
    const bj::value *tier = body.if_contains("pricingCategoryId");
    if (tier && !tier->is_null()) {
        // The type test has to come first because get_string needs a string value. The lookup then
        // makes sure the customer points at a stored tier.
        if (!tier->is_string() || !s.record("pricing_category", tier->get_string())) {
            sendError(res, 400, "No such price tier.");
            return std::nullopt;
        }
        c["pricingCategoryId"] = tier->get_string();
    } else {
        c["pricingCategoryId"] = nullptr;
    }
    return c;
}

} // namespace

void addCustomerRoutes(Routes &routes)
{
    // The handlers keep a reference to the store, so it has to outlive the routes registered here.
    SharedStore &store = routes.store();

    routes.get("/customers", [&store, &streams = routes.streams()](
                                 const Caller &, const httplib::Request &req, httplib::Response &res) {
        // The reader opens the store's file for this request, and the rows are drawn from it as
        // the answer is written, without building the whole list as one JSON array first.
        auto reader = std::make_shared<StoreReader>(store.file());
        auto answer = std::make_shared<StreamedJson>(streams.started(req.path));
        answer->list(storedRows(reader, reader->records(kCustomerKind)));
        sendStreamed(res, std::move(answer));
    });
    routes.get(
        "/pricing-categories", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
            sendJson(res, store.transaction([](StandinStore &s) { return s.records("pricing_category"); }));
        });

    routes.post("/customers", [&store](const Caller &, const httplib::Request &req, httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The customer must be an object.");
        if (!body)
            return;
        // The tier lookup in customerFrom and the write share one transaction, so the tier is
        // checked against the same state the customer is saved into.
        store.transaction([&](StandinStore &s) {
            // On failure customerFrom has already answered, so the handler just leaves. New
            // customers start at 0 loyalty points whatever the body says.
            std::optional<bj::object> c = customerFrom(s, *body, newRecordId("cust-"), res);
            if (!c)
                return;
            (*c)["loyaltyPoints"] = 0;
            s.putRecord(kCustomerKind, *c);
            sendJson(res, *c, 201);
        });
    });

    routes.put(R"(/customers/([^/]+))", [&store](const Caller &, const httplib::Request &req,
                                                 httplib::Response &res) {
        const std::string id = req.matches[1].str();
        const std::optional<bj::object> body = readJsonObject(req, res, "The customer must be an object.");
        if (!body)
            return;
        store.transaction([&](StandinStore &s) {
            const std::optional<bj::object> old = s.record(kCustomerKind, id);
            if (!old) {
                sendError(res, 404, "Not found.");
                return;
            }
            std::optional<bj::object> c = customerFrom(s, *body, id, res);
            if (!c)
                return;
            // customerFrom does not take points from the body, so they are carried over from the
            // stored record here. Without this step an edit of the phone number would wipe them.
            const bj::value *points = old->if_contains("loyaltyPoints");
            (*c)["loyaltyPoints"] = points ? *points : bj::value(0);
            s.putRecord(kCustomerKind, *c);
            sendJson(res, *c);
        });
    });
}

} // namespace tandivo::standin
