#include "features/home/home_routes.h"

#include "features/home/home_bar.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/route_registry.h"
#include "shared/placeholder_page.h"

#include <QVBoxLayout>

namespace tandivo::home {

namespace {

// A home-like page for a hotel screen that is not built yet: it keeps the
// log-out button, since it stands in place of the home screen.
QWidget *hotelStandIn(AppScope &scope, const QString &objectName, const QString &what)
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

void registerHomeRoutes(RouteRegistry &routes)
{
    routes.addModule(Module::housekeeping, [](AppScope &scope) {
        return hotelStandIn(scope, QStringLiteral("housekeepingScreen"), QObject::tr("Housekeeping"));
    });
    routes.addModule(Module::hotelHome, [](AppScope &scope) {
        return hotelStandIn(scope, QStringLiteral("hotelHomeScreen"), QObject::tr("The hotel front desk"));
    });
}

} // namespace tandivo::home
