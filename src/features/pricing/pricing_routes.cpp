#include "features/pricing/pricing_routes.h"

#include "features/pricing/pricing_manager.h"

#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "shared/app_bar.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/pricing_routes.h"
#include "shared/placeholder_page.h"

#include <QVBoxLayout>

namespace tandivo::pricing {

namespace {

// A page of its own around the manager, for administrators only.
QWidget *managerPage(AppScope &scope, const QString &title)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pricingPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *bar = new AppBar(title, page);
    bar->addBackButton();
    layout->addWidget(bar);
    if (scope.session().isAdmin())
        layout->addWidget(new PricingManager(scope, page), 1);
    else
        layout->addWidget(PlaceholderPage::notBuiltState(title, Glyph::settings, page), 1);
    return page;
}

} // namespace

void registerPricingRoutes(RouteRegistry &routes)
{
    routes.addRoute<PricingManagerRoute>([](AppScope &scope, const PricingManagerRoute &) {
        return managerPage(scope, QObject::tr("Offers & Vouchers"));
    });
    // Until the settings screen is built, its tile opens this section; the
    // settings feature takes this out when it registers its module.
    routes.addModule(Module::settings,
                     [](AppScope &scope) { return managerPage(scope, QObject::tr("Offers & Vouchers")); });
}

} // namespace tandivo::pricing
