#pragma once

// The booking website's fixed choices: the four designs, in the order they
// are offered, and the eight brand colours. The colours are the site's own
// (what the service is sent and draws the page with), not the application's.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace tandivo::hotel {

struct SiteDesign
{
    QString id;
    QString name;
    QString blurb;
    QColor swatch;
    QColor background; // of its preview
    int radius = 8;    // corners of its preview's bar and block
    bool dark = false; // light lines on its preview
};

// "classic", "luxe", "coastal", "modern".
const QList<SiteDesign> &siteDesigns();
// The design of `id`; the classic look for an id that is none of them.
const SiteDesign &siteDesignLook(const QString &id);
bool isSiteDesign(const QString &id);

// "#714B67" ... "#263238", as sent.
const QStringList &brandColours();

} // namespace tandivo::hotel
