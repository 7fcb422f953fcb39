// Price lists of a customer tier sent by WhatsApp: the preview composes the
// message from the tier's prices and counts the customers of the tier who
// have a phone number; a send goes out once per "clientUuid" (a repeat is
// answered with what the first one sent). WhatsApp counts as set up, with a
// template, unless the settings say "whatsappConfigured" or
// "whatsappTemplateSet" is false.
#include "caller_rules.h"
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "product_records.h"
#include "stock_routes.h"
#include "text_rules.h"

#include "core/format.h"
#include "core/json_convert.h"

#include <httplib.h>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// Lines of the message past which it only says how many more there are.
constexpr size_t kListedLines = 40;

// Both the preview and the send fill this through tierList(), so the count shown beforehand and
// the count recorded follow the same rules.
struct TierList
{
    std::string tierName;
    std::vector<std::string> lines;
    // Counts customers, not numbers: one with both a WhatsApp number and a phone adds 1.
    int64_t recipients = 0;
};

// Refusal(400) for a tier the business does not have.
TierList tierList(StandinStore &s, const std::string &tierId)
{
    const std::optional<bj::object> tier = s.record("pricing_category", tierId);
    // An empty id is refused whatever the lookup gives. The throw leaves the transaction, and the
    // route's catch turns it into the error reply.
    if (tierId.empty() || !tier)
        throw Refusal(400, "Unknown price tier.");
    TierList out;
    out.tierName = textMember(*tier, "name").value_or("");
    const std::string currency = textMember(s.settings(), "currency").value_or("GHS");
    for (const bj::value &v : s.records("product")) {
        const bj::object &p = v.as_object();
        const bj::value *levels = p.if_contains("priceListItems");
        if (!levels || !levels->is_array())
            continue;
        for (const bj::value &l : levels->get_array()) {
            // A level without the member reads as no value, which differs from the tier's id, so
            // it is skipped too.
            if (!l.is_object() || textMember(l.get_object(), "pricingCategoryId") != tierId)
                continue;
            const double price = tandivo::json::numberOf(l.get_object().at("price")).value_or(0);
            // A price of 0 is taken as no price: the product gets no line from this level, but the
            // loop goes on and a later level of the same tier may still give one.
            if (price > 0) {
                out.lines.push_back(
                    textMember(p, "name").value_or("") + " - " +
                    tandivo::format::money(QString::fromStdString(currency), price).toStdString());
                // One line for a product at the most: with two levels of this tier at 5 and then
                // 4, only the 5 is listed.
                break;
            }
        }
    }
    for (const bj::value &v : s.records("customer")) {
        const bj::object &c = v.as_object();
        const bool onTier = textMember(c, "pricingCategoryId") == tierId;
        // Trimmed first, so a number made only of spaces does not count as one.
        const bool reachable = !trimmedText(textMember(c, "whatsappNumber").value_or("")).empty() ||
                               !trimmedText(textMember(c, "phone").value_or("")).empty();
        if (onTier && reachable)
            ++out.recipients;
    }
    return out;
}

// The heading ends in a line break and each price starts with one, which leaves a blank line
// between them. With 43 prices the text lists 40 and ends "... and 3 more"; with exactly 40 there
// is no such ending.
std::string messageOf(const TierList &list, const std::string &business)
{
    std::string text = business + " - " + list.tierName + " prices\n";
    for (size_t i = 0; i < list.lines.size() && i < kListedLines; ++i)
        text += "\n" + list.lines[i];
    if (list.lines.size() > kListedLines)
        text += "\n... and " + std::to_string(list.lines.size() - kListedLines) + " more";
    return text;
}

// Runs inside the transaction of the send route, through receiveDocument(). It composes no
// message: the record takes the tier's recipients as "sent" and 0 as "failed".
bj::object recordSend(StandinStore &s, const Caller &caller, const bj::object &body)
{
    if (caller.role() != "ADMIN" && caller.role() != "MANAGER")
        throw Refusal(403, "You do not have permission to do that.");
    const bj::object settings = s.settings();
    // Checked before the tier is looked up, so with WhatsApp switched off an unknown tier is
    // answered with 409, not 400.
    if (!tandivo::json::flagOr(settings, "whatsappConfigured", true))
        throw Refusal(409, "WhatsApp isn't set up.");
    const TierList list = tierList(s, textMember(body, "pricingCategoryId").value_or(""));
    bj::object sent{{"id", newRecordId("pl-")},
                    {"pricingCategoryId", textMember(body, "pricingCategoryId").value_or("")},
                    {"sent", list.recipients},
                    {"failed", 0},
                    {"clientUuid", textMember(body, "clientUuid").value_or("")},
                    {"createdAt", isoUtc(nowSeconds())},
                    {"user", recordedBy(caller)}};
    // Stored and returned as the same object, so the record kept is the one handed back.
    s.putRecord("price_list_send", sent);
    return sent;
}

DocumentKind priceListSendKind()
{
    return {"price_list_send", "/pricing-notify/send", "price_list_send", recordSend};
}

} // namespace

void addPriceListRoutes(Routes &routes)
{
    // The handlers keep a reference to this store beyond this call, so it must outlive them.
    SharedStore &store = routes.store();
    routes.get("/pricing-notify/preview", [&store](const Caller &caller, const httplib::Request &req,
                                                   httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::string tierId = req.get_param_value("pricingCategoryId");
        try {
            // Message, count and settings are read in one transaction, so they describe the same
            // moment. Nothing is stored, and the preview is answered even when WhatsApp is not set
            // up; the flags tell the client.
            const bj::object preview = store.transaction([&](StandinStore &s) {
                const TierList list = tierList(s, tierId);
                const bj::object settings = s.settings();
                return bj::object{
                    {"message", messageOf(list, textMember(settings, "businessName").value_or("Our shop"))},
                    {"recipients", list.recipients},
                    {"items", int64_t(list.lines.size())},
                    {"whatsappConfigured", tandivo::json::flagOr(settings, "whatsappConfigured", true)},
                    {"templateSet", tandivo::json::flagOr(settings, "whatsappTemplateSet", true)}};
            });
            sendJson(res, preview);
        } catch (const Refusal &refusal) {
            sendError(res, refusal.status(), refusal.what());
        }
    });
    routes.post("/pricing-notify/send", [&store](const Caller &caller, const httplib::Request &req,
                                                 httplib::Response &res) {
        const std::optional<bj::object> body = readJsonObject(req, res, "The send must be an object.");
        if (!body)
            return;
        try {
            const DocumentKind kind = priceListSendKind();
            const Received r = store.transaction(
                [&](StandinStore &s) { return receiveDocument(s, kind, caller, *body, ""); });
            // 201 when this request made the send, 200 when an earlier one had.
            sendJson(res, r.record, r.repeat ? 200 : 201);
        } catch (const Refusal &refusal) {
            sendError(res, refusal.status(), refusal.what());
        }
    });
}

} // namespace tandivo::standin
