/*
 * Stacks an app bar with a back button over the product catalogue, which takes all the height that
 * is left. The catalogue is a child of the screen, so Qt deletes the two together.
 */
#include "features/stock/catalogue/product_catalog_screen.h"

#include "features/stock/catalogue/product_catalog.h"

#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"

#include <QVBoxLayout>

namespace tandivo::stock {

ProductCatalogScreen::ProductCatalogScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_catalog(new ProductCatalog(scope, this))
{
    setObjectName(QStringLiteral("productCatalogScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The title is picked once, from the settings as they stand while the screen is being made.
    auto *bar = new AppBar(scope.settings().settings().isRestaurant() ? tr("Menu & Kitchen Stock")
                                                                      : tr("Products & Stock"),
                           this);
    bar->addBackButton();
    layout->addWidget(bar);
    layout->addWidget(m_catalog, 1);
}

} // namespace tandivo::stock
