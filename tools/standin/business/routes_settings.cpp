#include "caller_rules.h"
#include "http_json.h"
#include "routes.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <array>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

enum class Kind { Text, TextOrNull, Flag, Number, TextList };

struct Member
{
    std::string_view key;
    Kind kind;
};

// The members a client may set; "tenantSlug" and "demo" are the service's own.
constexpr std::array kMembers{
    Member{"shopName", Kind::Text},
    Member{"addressLine", Kind::Text},
    Member{"city", Kind::Text},
    Member{"phone", Kind::Text},
    Member{"email", Kind::Text},
    Member{"website", Kind::Text},
    Member{"receiptFooter", Kind::Text},
    Member{"docTemplate", Kind::Text},
    Member{"receiptTemplate", Kind::Text},
    Member{"taxInclusive", Kind::Flag},
    Member{"customerDisplayEnabled", Kind::Flag},
    Member{"shipmentsEnabled", Kind::Flag},
    Member{"selfServiceEnabled", Kind::Flag},
    Member{"allowNegativeStock", Kind::Flag},
    Member{"businessType", Kind::TextOrNull},
    Member{"notifyDebtWhatsapp", Kind::Flag},
    Member{"momoNumber", Kind::Text},
    Member{"momoName", Kind::Text},
    Member{"momoCode", Kind::Text},
    Member{"loyaltyEnabled", Kind::Flag},
    Member{"loyaltyEarnPerCurrency", Kind::Number},
    Member{"loyaltyRedeemValue", Kind::Number},
    Member{"adHeadline", Kind::Text},
    Member{"adImages", Kind::TextList},
    Member{"currency", Kind::Text},
    Member{"logoData", Kind::TextOrNull},
};

// The value to store, or nothing when it is not of the member's kind.
std::optional<bj::value> accepted(Kind kind, const bj::value &v)
{
    switch (kind) {
    case Kind::Text:
        return v.is_string() ? std::optional(v) : std::nullopt;
    case Kind::TextOrNull:
        return v.is_string() || v.is_null() ? std::optional(v) : std::nullopt;
    case Kind::Flag:
        return v.is_bool() ? std::optional(v) : std::nullopt;
    case Kind::Number:
        // Numeric text is accepted, as clients read it, and stored as a number.
        if (const std::optional<double> n = tandivo::json::numberOf(v))
            return bj::value(*n);
        return std::nullopt;
    case Kind::TextList:
        if (const bj::array *a = v.if_array()) {
            for (const bj::value &e : *a)
                if (!e.is_string())
                    return std::nullopt;
            return v;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::string_view kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return "text";
    case Kind::TextOrNull:
        return "text or null";
    case Kind::Flag:
        return "true or false";
    case Kind::Number:
        return "a number";
    case Kind::TextList:
        return "a list of texts";
    }
    return "";
}

// Copies the known members of `update` into `stored`; on the first member of
// the wrong kind nothing is changed and its complaint is returned.
std::optional<std::string> merge(bj::object &stored, const bj::object &update)
{
    bj::object next = stored;
    for (const Member &m : kMembers) {
        const bj::value *v = update.if_contains(m.key);
        if (!v)
            continue;
        std::optional<bj::value> value = accepted(m.kind, *v);
        if (!value) {
            // Appended piece by piece: g++ 12 warns (-Wrestrict) on "text" + std::string.
            std::string complaint = "\"";
            complaint.append(m.key).append("\" must be ").append(kindName(m.kind)).append(".");
            return complaint;
        }
        next[m.key] = std::move(*value);
    }
    stored = std::move(next);
    return std::nullopt;
}

} // namespace

void addSettingsRoutes(Routes &routes)
{
    SharedStore &store = routes.store();
    routes.get("/settings", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        sendJson(res, store.transaction([](StandinStore &s) { return s.settings(); }));
    });
    routes.put("/settings", [&store](const Caller &caller, const httplib::Request &req,
                                     httplib::Response &res) {
        if (!mayManageBusiness(caller, res))
            return;
        const std::optional<bj::object> body = readJsonObject(req, res, "The settings must be an object.");
        if (!body)
            return;
        std::optional<std::string> complaint;
        bj::object saved = store.transaction([&](StandinStore &s) {
            bj::object settings = s.settings();
            complaint = merge(settings, *body);
            if (!complaint)
                s.putSettings(settings);
            return settings;
        });
        if (complaint)
            sendError(res, 400, *complaint);
        else
            sendJson(res, saved);
    });
    // The kiosk links: the address this request reached is the one other
    // devices use too; the machine's interfaces are never looked through.
    routes.get("/settings/network", [](const Caller &, const httplib::Request &req, httplib::Response &res) {
        bj::array ips;
        if (!req.local_addr.empty())
            ips.emplace_back(req.local_addr);
        sendJson(res, bj::object{{"ips", std::move(ips)}});
    });
}

} // namespace tandivo::standin
