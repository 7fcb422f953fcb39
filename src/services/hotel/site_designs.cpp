/*
 * Holds the fixed tables of website designs and brand colours, and finds designs by id. Each table
 * is a local static, built on the first call and handed out by reference from then on. The names
 * and blurbs therefore keep the language in force at that first call, so translators must be
 * installed before it.
 */
#include "services/hotel/site_designs.h"

#include <QCoreApplication>

namespace tandivo::hotel {

namespace {

// Free functions have no tr() of their own, so the context is given by hand; translations are
// looked up under "SiteDesigns".
QString designTr(const char *text)
{
    return QCoreApplication::translate("SiteDesigns", text);
}

} // namespace

const QList<SiteDesign> &siteDesigns()
{
    // The values are positional, in SiteDesign's field order: swatch, background, radius, dark.
    // The first entry is also the fallback of siteDesignLook, so moving it changes how unknown ids
    // look.
    static const QList<SiteDesign> designs{
        {QStringLiteral("classic"), designTr("Classic"),
         designTr("Warm, centred and familiar — a safe, friendly first impression."),
         QColor(0x8D, 0x6E, 0x63), QColor(0xF7, 0xF6, 0xF5), 8, false},
        {QStringLiteral("luxe"), designTr("Luxe"),
         designTr("Dark, elegant serif with gold accents. Five-star boutique feel."),
         QColor(0xC9, 0xA2, 0x27), QColor(0x12, 0x10, 0x11), 2, true},
        {QStringLiteral("coastal"), designTr("Coastal"),
         designTr("Bright and airy with soft blues — perfect for resorts and guest houses."),
         QColor(0x1C, 0x7C, 0x93), QColor(0xF3, 0xF8, 0xFA), 14, false},
        {QStringLiteral("modern"), designTr("Modern"),
         designTr("Bold type, high contrast, sharp edges. Contemporary city hotel."),
         QColor(0x22, 0x22, 0x22), QColor(0xFF, 0xFF, 0xFF), 0, false},
    };
    return designs;
}

// The match is exact, so "Luxe" with a capital gets the classic look; isSiteDesign tells a real
// match from this fallback.
const SiteDesign &siteDesignLook(const QString &id)
{
    for (const SiteDesign &d : siteDesigns())
        if (d.id == id)
            return d;
    return siteDesigns().front();
}

bool isSiteDesign(const QString &id)
{
    for (const SiteDesign &d : siteDesigns())
        if (d.id == id)
            return true;
    return false;
}

const QStringList &brandColours()
{
    static const QStringList colours{
        QStringLiteral("#714B67"), QStringLiteral("#1B5E20"), QStringLiteral("#0D47A1"),
        QStringLiteral("#B71C1C"), QStringLiteral("#E65100"), QStringLiteral("#4A148C"),
        QStringLiteral("#00695C"), QStringLiteral("#263238"),
    };
    return colours;
}

} // namespace tandivo::hotel
