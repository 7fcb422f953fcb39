#include "features/home/home_routes.h"

#include "features/home/home_bar.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/route_registry.h"
#include "shared/placeholder_page.h"
#include "shared/ui/buttons.h"

#include <QPushButton>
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
        QWidget *page =
            hotelStandIn(scope, QStringLiteral("hotelHomeScreen"), QObject::tr("The hotel front desk"));
        // The front desk's way to the till, which exists already.
        QPushButton *till = ui::button(ui::ButtonRole::filled, QStringLiteral("hotelPointOfSale"),
                                       QObject::tr("Point of Sale"), page);
        QObject::connect(till, &QPushButton::clicked, page, [&scope, page] {
            if (Navigator *nav = Navigator::of(page))
                nav->push(scope.shared<RouteRegistry>().modulePage(
                    Module::pointOfSale, scope, QObject::tr("Point of Sale"), Glyph::pointOfSale));
        });
        page->layout()->addWidget(till);
        page->layout()->setAlignment(till, Qt::AlignHCenter);
        return page;
    });
}

} // namespace tandivo::home
