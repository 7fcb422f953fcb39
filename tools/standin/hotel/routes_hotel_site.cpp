// The hotel's booking website record: GET and PUT "/hotel/site" (the look
// and words, eleven keys), PUT "/hotel/site/domain" (the free name and the
// hotel's own domain) and POST "/hotel/site/domain/verify". The check makes
// no outside look-up: the stand-in cannot see the world's DNS, so it always
// answers that the domain does not point here yet, naming it. Reads are open
// to every signed-in user; changes only to administrators.
#include "document_kinds.h"
#include "http_json.h"
#include "json_members.h"
#include "routes.h"
#include "service_config.h"
#include "text_rules.h"

#include "core/json_convert.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

// The website is one record under one fixed id. putRecord is given no separate id, so "id" has to
// be a member of the object itself.
constexpr std::string_view kSiteKind = "hotel_site";
constexpr std::string_view kSiteId = "site";
// Where free addresses would live; the stand-in serves none of them.
constexpr std::string_view kSiteBaseDomain = "sites.tandivo.test";

// The texts saveSite takes in one loop. "themeColor" and "template" are taken on their own, and
// "subdomain" and "customDomain" are left out because saveDomain alone writes them.
constexpr std::array<std::string_view, 6> kSiteTexts{"tagline",  "about",    "heroImageUrl",
                                                     "whatsapp", "facebook", "instagram"};

// Before the first save this is an object holding only "id": enough for siteAnswer to fill in its
// defaults, and for a save to put back with its new members.
bj::object keptSite(StandinStore &s)
{
    return s.record(kSiteKind, kSiteId).value_or(bj::object{{"id", kSiteId}});
}

// Gives an explicit null where there is no text, so that the key is still present in the answer.
bj::value textOrNullOf(const bj::object &o, std::string_view key)
{
    const std::optional<std::string> t = textMember(o, key);
    return t ? bj::value(*t) : bj::value(nullptr);
}

// The record as the editor reads it: the eleven keys, the address and its check.
bj::object siteAnswer(const bj::object &kept)
{
    // Built key by key instead of copied from the record, so that "id" and other stored members
    // stay out of the answer.
    bj::object out;
    out["template"] = textMember(kept, "template").value_or("classic");
    for (std::string_view key : {"tagline", "about"})
        out[key] = textOrNullOf(kept, key);
    out["showAbout"] = tandivo::json::flagUnlessFalse(kept, "showAbout");
    out["heroImageUrl"] = textOrNullOf(kept, "heroImageUrl");
    const bj::value *gallery = kept.if_contains("gallery");
    // A record without a gallery list is answered with an empty list, never null.
    out["gallery"] = gallery && gallery->is_array() ? *gallery : bj::value(bj::array{});
    out["showGallery"] = tandivo::json::flagUnlessFalse(kept, "showGallery");
    out["themeColor"] = textOrNullOf(kept, "themeColor");
    for (std::string_view key : {"whatsapp", "facebook", "instagram", "subdomain", "customDomain"})
        out[key] = textOrNullOf(kept, key);
    out["siteBaseDomain"] = kSiteBaseDomain;
    out["domainVerifiedAt"] = textOrNullOf(kept, "domainVerifiedAt");
    return out;
}

// A text member (trimmed, null when blank) or null; anything else is refused.
bj::value takeText(const bj::object &body, std::string_view key)
{
    const bj::value *v = body.if_contains(key);
    // Missing and null mean the same. As the savers assign the result for each key they take, a
    // PUT that leaves a key out clears what was stored.
    if (!v || v->is_null())
        return nullptr;
    if (!v->is_string())
        throw Refusal(400, "\"" + std::string(key) + "\" must be text or null.");
    const std::string t = trimmedText(v->get_string());
    return t.empty() ? bj::value(nullptr) : bj::value(t);
}

// Missing or null counts as true, so a body without "showAbout" turns it on again even where false
// was stored. Texts and numbers such as "false" or 0 are refused.
bool takeFlag(const bj::object &body, std::string_view key)
{
    const bj::value *v = body.if_contains(key);
    if (!v || v->is_null())
        return true;
    if (!v->is_bool())
        throw Refusal(400, "\"" + std::string(key) + "\" must be true or false.");
    return v->get_bool();
}

// Capitals are not accepted here: saveDomain lowers the text before it is checked.
bool isLabelChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// One DNS label: letters, digits and inner hyphens, at most 63.
bool isLabel(std::string_view label)
{
    // The test for empty must stay first, since front() and back() on an empty view are undefined.
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    for (char c : label)
        if (!isLabelChar(c))
            return false;
    return true;
}

// A host name with at least two labels; an address such as 10.0.0.1 is no
// domain (no top-level domain is all digits).
bool isDomain(std::string_view domain)
{
    if (domain.size() > 253 || domain.find('.') == std::string_view::npos)
        return false;
    const std::string_view top = domain.substr(domain.rfind('.') + 1);
    // all_of is true for an empty range, so a domain still ending in a dot is refused here as
    // well.
    if (std::all_of(top.begin(), top.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    size_t start = 0;
    // Walks label by label: "book.yourhotel.com" is checked from positions 0, 5 and 15, and the
    // last label is the one with no dot after it. "a..com" fails on its empty middle label.
    while (true) {
        const size_t dot = domain.find('.', start);
        if (!isLabel(
                domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

// Replaces the look and words as a whole, while the domain members ride along unchanged in `kept`.
// A Refusal can only come before putRecord, so a body with one bad member stores nothing.
bj::object saveSite(StandinStore &s, const bj::object &body)
{
    bj::object kept = keptSite(s);
    for (std::string_view key : kSiteTexts)
        kept[key] = takeText(body, key);
    const bj::value colour = takeText(body, "themeColor");
    kept["themeColor"] = colour;
    bj::array gallery;
    if (const bj::value *g = body.if_contains("gallery"); g && !g->is_null()) {
        if (!g->is_array())
            throw Refusal(400, "\"gallery\" must be a list of addresses.");
        for (const bj::value &item : g->get_array()) {
            if (!item.is_string())
                throw Refusal(400, "\"gallery\" must be a list of addresses.");
            // Blank entries are dropped without a refusal. The trimmed text serves only this test:
            // the entry itself is kept as it was sent.
            if (!trimmedText(item.get_string()).empty())
                gallery.emplace_back(item);
        }
    }
    kept["gallery"] = std::move(gallery);
    kept["showAbout"] = takeFlag(body, "showAbout");
    kept["showGallery"] = takeFlag(body, "showGallery");
    const bj::value design = takeText(body, "template");
    // The same fallback as in siteAnswer, here written into the record.
    kept["template"] = design.is_null() ? bj::value("classic") : design;
    s.putRecord(kSiteKind, kept);
    return siteAnswer(kept);
}

// Takes both names together, so a body that carries only one of them clears the other. Both are
// checked before anything is stored.
bj::object saveDomain(StandinStore &s, const bj::object &body)
{
    bj::object kept = keptSite(s);
    bj::value name = takeText(body, "subdomain");
    if (name.is_string()) {
        // Lowered first because isLabel knows small letters only: "Sea-View" is kept as
        // "sea-view".
        const std::string lower = lowerText(name.get_string());
        if (!isLabel(lower))
            throw Refusal(400, "Use letters, digits and hyphens for the name (up to 63).");
        name = lower;
    }
    bj::value domain = takeText(body, "customDomain");
    if (domain.is_string()) {
        std::string lower = lowerText(domain.get_string());
        // A fully written host name may end in a dot, "book.yourhotel.com.", which isDomain would
        // refuse. One dot is taken off; a second still leads to a refusal.
        if (lower.ends_with('.'))
            lower.pop_back();
        if (!isDomain(lower))
            throw Refusal(400, "Enter a domain such as book.yourhotel.com.");
        domain = lower;
    }
    // A new domain has not been found pointing here yet.
    if (textOrNullOf(kept, "customDomain") != domain)
        kept["domainVerifiedAt"] = nullptr;
    // Must come after the comparison above, which needs the domain kept so far. Saving the same
    // domain again leaves "domainVerifiedAt" alone.
    kept["subdomain"] = name;
    kept["customDomain"] = domain;
    s.putRecord(kSiteKind, kept);
    return siteAnswer(kept);
}

// Only reads: "domainVerifiedAt" stays as it is, whatever the answer.
bj::object verifyDomain(StandinStore &s)
{
    const std::optional<std::string> domain = textMember(keptSite(s), "customDomain");
    if (!domain)
        throw Refusal(400, "Add your own domain and save it first.");
    return bj::object{{"verified", false},
                      {"message", *domain + " does not point at us yet. Check the CNAME record and try again "
                                            "in a few minutes."}};
}

// The frame shared by the three changes: permission first, then the body, then `f` inside a
// transaction. The verify route ignores its body but still has to pass readJsonObject.
template <typename F>
void siteChange(SharedStore &store, const Caller &caller, const httplib::Request &req, httplib::Response &res,
                F f)
{
    // Nothing is sent on this early return or the next; both helpers are handed `res` to answer
    // the refusal themselves.
    if (!mayConfigureServices(caller, res))
        return;
    const std::optional<bj::object> body = readJsonObject(req, res, "The body must be an object.");
    if (!body)
        return;
    try {
        // `f` reads and puts the record within one transaction call. A Refusal thrown in it leaves
        // through that call and becomes the error answer below; other exceptions pass on to the
        // caller.
        sendJson(res, store.transaction([&](StandinStore &s) { return f(s, *body); }));
    } catch (const Refusal &refusal) {
        sendError(res, refusal.status(), refusal.what());
    }
}

} // namespace

void addHotelSiteRoutes(Routes &routes)
{
    // The handlers hold this reference, so the store must outlive the routes.
    SharedStore &store = routes.store();
    routes.get("/hotel/site", [&store](const Caller &, const httplib::Request &, httplib::Response &res) {
        // Before the first save this answers the defaults and stores nothing.
        sendJson(res, store.transaction([](StandinStore &s) { return siteAnswer(keptSite(s)); }));
    });
    routes.put("/hotel/site", [&store](const Caller &c, const httplib::Request &req, httplib::Response &res) {
        siteChange(store, c, req, res, [](StandinStore &s, const bj::object &b) { return saveSite(s, b); });
    });
    routes.put("/hotel/site/domain", [&store](const Caller &c, const httplib::Request &req,
                                              httplib::Response &res) {
        siteChange(store, c, req, res, [](StandinStore &s, const bj::object &b) { return saveDomain(s, b); });
    });
    routes.post("/hotel/site/domain/verify", [&store](const Caller &c, const httplib::Request &req,
                                                      httplib::Response &res) {
        siteChange(store, c, req, res, [](StandinStore &s, const bj::object &) { return verifyDomain(s); });
    });
}

} // namespace tandivo::standin
