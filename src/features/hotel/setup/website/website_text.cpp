/*
 * Composes the website editor's strings that depend on a domain, a site name or a photo count, in
 * free functions that keep no state. The fixed text is translated first and the values are added
 * afterwards, so a translation entry never depends on what was typed.
 */
#include "features/hotel/setup/website/website_text.h"

#include "features/hotel/setup/website/website_limits.h"

#include <QCoreApplication>

namespace tandivo::hotel::website_text {

namespace {

QString siteTextTr(const char *text)
{
    // Free functions have no tr() of their own, so the translation context is named here.
    return QCoreApplication::translate("WebsiteEditor", text);
}

} // namespace

QStringList dnsSteps(const QString &domain)
{
    const QString d = domain.trimmed();
    return {
        siteTextTr(
            "1. Open the DNS settings at the company you bought \"%1\" from (e.g. GoDaddy, Namecheap).")
            .arg(d),
        siteTextTr("2. Add a CNAME record pointing %1 to your website host.").arg(d),
        siteTextTr("3. Add the domain in your web hosting dashboard so it can issue the HTTPS certificate."),
        siteTextTr("4. Come back and press Check — DNS can take up to an hour."),
    };
}

std::optional<QString> siteLine(const QString &name, const std::optional<QString> &baseDomain)
{
    const QString n = name.trimmed();
    // A name of spaces only trims to empty and gives no line.
    if (!baseDomain || n.isEmpty())
        return std::nullopt;
    return siteTextTr("Your site: https://") + n + u'.' + *baseDomain;
}

QString addPhotoText(qsizetype photos)
{
    return siteTextTr("Add photo (%1/%2)").arg(photos).arg(kMostGalleryPhotos);
}

} // namespace tandivo::hotel::website_text
