/*
 * Reads the booking website's record from JSON and writes the two bodies the editor sends back.
 * Blanks differ by direction: a missing plain text is read as "", while a text left blank after
 * trimming is written as null. The address members share one JSON object with the website's when
 * read, but have a type and a draft of their own, so neither body carries the other's keys.
 */
#include "services/hotel/site_record.h"

#include "core/iso_time.h"
#include "core/json_convert.h"

namespace tandivo::hotel {

namespace {

// A member's text form ("" for missing or null): the service may send a
// number where a text is expected.
QString siteText(const json::bj::object &o, std::string_view key)
{
    return json::textFormOrNull(o, key).value_or(QString());
}

// Turns an empty text into none, so callers have one case to test instead of two. It does not
// trim: a single blank is kept as text.
std::optional<QString> unlessEmpty(QString text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// Trimmed, and null when nothing is left.
json::bj::value trimmedOrNull(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? json::bj::value(nullptr) : json::bj::value(json::toJsonString(t));
}

} // namespace

SiteAddress SiteAddress::fromJson(const json::bj::object &o)
{
    SiteAddress a;
    a.subdomain = siteText(o, "subdomain");
    a.customDomain = siteText(o, "customDomain");
    a.siteBaseDomain = unlessEmpty(siteText(o, "siteBaseDomain"));
    const json::bj::value *at = json::member(o, "domainVerifiedAt");
    // The time is set only for a string that reads as an ISO time; anything else leaves it unset,
    // so verified() says false and the record still loads.
    if (at && at->is_string())
        if (const std::optional<IsoTime> t = readIsoTime(json::toQString(at->get_string())))
            a.domainVerifiedAt = toDateTime(*t);
    return a;
}

SiteRecord SiteRecord::fromJson(const json::bj::object &o)
{
    SiteRecord r;
    // Assigned only when there is a text form, so the default "classic" survives a missing member.
    if (const std::optional<QString> id = json::textFormOrNull(o, "template"))
        r.templateId = *id;
    r.tagline = siteText(o, "tagline");
    r.about = siteText(o, "about");
    r.showAbout = json::flagUnlessFalse(o, "showAbout");
    r.heroImageUrl = unlessEmpty(siteText(o, "heroImageUrl"));
    // A gallery that is not an array leaves the list empty. Null items are skipped along with
    // empty addresses: ["a", null, "", "b"] gives "a", "b".
    if (const json::bj::value *g = json::member(o, "gallery"); g && g->is_array())
        for (const json::bj::value &item : g->get_array())
            if (const QString address = json::textForm(item); !item.is_null() && !address.isEmpty())
                r.gallery << address;
    r.showGallery = json::flagUnlessFalse(o, "showGallery");
    r.themeColor = json::textFormOrNull(o, "themeColor");
    r.whatsapp = siteText(o, "whatsapp");
    r.facebook = siteText(o, "facebook");
    r.instagram = siteText(o, "instagram");
    // The same object is passed on because the address members lie beside the website's, not
    // nested under a key.
    r.address = SiteAddress::fromJson(o);
    return r;
}

json::bj::object WebsiteDraft::toJson() const
{
    // The addresses go out in list order and untrimmed. With no photos the array is still sent, as
    // [] and not null, unlike the blank texts.
    json::bj::array photos;
    for (const QString &address : gallery)
        photos.emplace_back(json::toJsonString(address));
    return json::bj::object{{"tagline", trimmedOrNull(tagline)},
                            {"about", trimmedOrNull(about)},
                            {"heroImageUrl", json::toJsonValue(heroImageUrl)},
                            {"gallery", std::move(photos)},
                            {"themeColor", json::toJsonValue(themeColor)},
                            {"whatsapp", trimmedOrNull(whatsapp)},
                            {"facebook", trimmedOrNull(facebook)},
                            {"instagram", trimmedOrNull(instagram)},
                            {"showAbout", showAbout},
                            {"showGallery", showGallery},
                            {"template", json::toJsonString(templateId)}};
}

json::bj::object AddressDraft::toJson() const
{
    // Both keys are written each time, so clearing a field sends null for it. " inn " goes out as
    // "inn".
    return json::bj::object{{"subdomain", trimmedOrNull(subdomain)},
                            {"customDomain", trimmedOrNull(customDomain)}};
}

} // namespace tandivo::hotel
