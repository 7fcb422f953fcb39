#pragma once

// The booking website's record as the service keeps it, and what the editor
// sends back: the website's look and words through "/hotel/site", its
// address through "/hotel/site/domain". Read leniently: a missing or odd
// member takes its default, never failing the record.
//
//     const SiteRecord site = SiteRecord::fromJson(answer);
//     WebsiteDraft draft = WebsiteDraft::from(site);   // then the user's changes
//     api.put("/hotel/site", draft.toJson());

#include "core/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::hotel {

// The web address part: the free name under the shared domain and the
// hotel's own domain with its last check.
struct SiteAddress
{
    QString subdomain;
    QString customDomain;
    std::optional<QString> siteBaseDomain;     // none when the platform owner set none
    std::optional<QDateTime> domainVerifiedAt; // none: not verified (or unreadable)

    bool verified() const { return domainVerifiedAt.has_value(); }
    static SiteAddress fromJson(const json::bj::object &o);
};

struct SiteRecord
{
    QString templateId = QStringLiteral("classic"); // as sent, also when it is no known design
    QString tagline;
    QString about;
    bool showAbout = true;
    std::optional<QString> heroImageUrl; // none: no cover photo
    QStringList gallery;                 // in order, empty addresses dropped
    bool showGallery = true;
    std::optional<QString> themeColor; // as sent; none: the default colour
    QString whatsapp;
    QString facebook;
    QString instagram;
    SiteAddress address;

    static SiteRecord fromJson(const json::bj::object &o);
};

// The body of PUT "/hotel/site": the eleven keys in the service's order,
// texts trimmed and blanks sent as null. Never the address.
struct WebsiteDraft
{
    QString tagline;
    QString about;
    std::optional<QString> heroImageUrl;
    QStringList gallery;
    std::optional<QString> themeColor;
    QString whatsapp;
    QString facebook;
    QString instagram;
    bool showAbout = true;
    bool showGallery = true;
    QString templateId;

    json::bj::object toJson() const;
};

// The body of PUT "/hotel/site/domain": only the two address fields.
struct AddressDraft
{
    QString subdomain;
    QString customDomain;

    json::bj::object toJson() const;
};

// The answer of a domain check.
struct DomainCheck
{
    QString message;
    bool verified = false; // only for the JSON true
};

} // namespace tandivo::hotel
