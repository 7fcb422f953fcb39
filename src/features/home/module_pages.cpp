#include "features/home/module_pages.h"

#include "features/home/home_bar.h"

#include "services/scope/app_scope.h"
#include "shared/placeholder_page.h"

#include <QVBoxLayout>

namespace tandivo {

namespace {

// A home-like page for a hotel screen that is not built yet: it keeps the
// log-out button, since it stands in place of the home screen.
QWidget *hotelPlaceholder(AppScope &scope, const QString &objectName, const QString &what)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(homeBar(scope.session(), page));
    layout->addWidget(PlaceholderPage::notBuiltState(what, Glyph::hotel, page), 1);
    return page;
}

} // namespace

QWidget *makeModulePage(AppScope &, const HomeTile &tile)
{
    // No module is built yet: each one's screen replaces its placeholder here
    // (a switch on tile.module) as it arrives.
    return new PlaceholderPage(tile.title, tile.glyph);
}

QWidget *makeHousekeepingScreen(AppScope &scope)
{
    return hotelPlaceholder(scope, QStringLiteral("housekeepingScreen"), QObject::tr("Housekeeping"));
}

QWidget *makeHotelHomeScreen(AppScope &scope)
{
    return hotelPlaceholder(scope, QStringLiteral("hotelHomeScreen"), QObject::tr("The hotel front desk"));
}

} // namespace tandivo
