/*
 * Shows one piece of content at a time and replaces it whole when the session or the settings
 * change. rebuild() asks homeView() what this user should see, takes that page from the route
 * registry or builds the tiles, and only then removes the old content. A click on a tile gets the
 * module's page from the same registry and pushes it on the navigator around this screen.
 */
#include "features/home/home_screen.h"

#include "features/home/home_bar.h"
#include "features/home/home_tile_button.h"
#include "features/home/home_view.h"
#include "features/home/tile_grid.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"

#include "services/scope/app_scope.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/product_route_types.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tandivo::home {

HomeScreen::HomeScreen(AppScope &scope, QWidget *parent) : QWidget(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("homeScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&scope.session(), &Session::changed, this, &HomeScreen::rebuild);
    connect(&scope.settings(), &SettingsProvider::changed, this, &HomeScreen::rebuild);
    // The first content has to be made here, as the signals only tell of later changes.
    rebuild();
}

void HomeScreen::rebuild()
{
    QWidget *content = nullptr;
    RouteRegistry &routes = m_scope.shared<RouteRegistry>();
    switch (homeView(m_scope.session().user(), m_scope.settings().settings())) {
    case HomeView::housekeeping:
        content = routes.modulePage(Module::housekeeping, m_scope);
        break;
    case HomeView::hotelHome:
        content = routes.modulePage(Module::hotelHome, m_scope);
        break;
    case HomeView::tiles:
        break;
    }
    // The tiles also stand in for a hotel view no feature registered (a test's
    // registry), so that the screen is never empty.
    if (!content)
        content = buildTileScreen();
    if (m_content) {
        // Out of the tree at once; deleted later, as the click that led here may be inside it.
        layout()->removeWidget(m_content);
        m_content->hide();
        // From here on this screen no longer owns the old content, so the deleteLater() below is
        // what frees it.
        m_content->setParent(nullptr);
        m_content->deleteLater();
    }
    m_content = content;
    // Adding it to the layout also makes this screen its owner.
    layout()->addWidget(content);
}

QWidget *HomeScreen::buildTileScreen()
{
    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("homeTiles"));
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Session &session = m_scope.session();
    layout->addWidget(homeBar(m_scope, screen));
    RouteRegistry &routes = m_scope.shared<RouteRegistry>();
    // The banner is optional: without a registered route the tiles follow the bar directly.
    if (routes.hasRoute<ExpiryBannerRoute>())
        layout->addWidget(routes.routePage(m_scope, ExpiryBannerRoute{}));

    auto *scroll = new QScrollArea(screen);
    scroll->setObjectName(QStringLiteral("tileScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The grid is resized with the view, so it has to fit the width and scrolls only up and down.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *grid = new TileGrid;
    // Which tiles there are depends on the user and the settings, the two things whose changes
    // trigger a rebuild.
    for (const HomeTile &tile : routes.homeTiles(session.user(), m_scope.settings().settings())) {
        auto *button = new HomeTileButton(tile);
        // The tile is captured by value, since the loop's reference is gone by the time of a
        // click. The page is made only then, not along with the grid.
        connect(button, &QPushButton::clicked, this, [this, tile] {
            // A tile comes with its module's page; none is made off a navigator.
            Navigator *nav = Navigator::of(this);
            if (QWidget *page =
                    nav ? m_scope.shared<RouteRegistry>().modulePage(tile.module, m_scope) : nullptr)
                nav->push(page);
        });
        grid->addTile(button);
    }
    scroll->setWidget(grid);
    // The stretch gives the scroll area the height that the bar and the banner leave.
    layout->addWidget(scroll, 1);
    return screen;
}

} // namespace tandivo::home
