/*
 * Builds the hotel home from an app bar and a scrolling column that holds the front-desk card and
 * a grid of tiles. The constructor lays out the fixed parts once; redraw() fills in what depends
 * on the session and settings, first at construction and then on each changed() signal of either.
 * Clicks leave through the Navigator found from this widget, or through openRoute() for the
 * reports tile.
 */
#include "features/hotel/home/hotel_home_screen.h"

#include "features/hotel/desk/hotel_screen.h"
#include "features/hotel/home/front_desk_card.h"
#include "features/hotel/home/hotel_tile_button.h"
#include "features/hotel/home/hotel_tiles.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/hotel_route_types.h"
#include "shared/sign_out.h"
#include "shared/ui/wrap_grid.h"

#include <QDebug>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::hotel {

// Card and grid start without a parent and get one when they are added to the column's layout. The
// grid's 200 and 130 are the size that HotelTileButton::sizeHint() gives, so change them together.
HotelHomeScreen::HotelHomeScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_card(new FrontDeskCard), m_tiles(new ui::WrapGrid({200, 130, 12}))
{
    setObjectName(QStringLiteral("hotelHomeScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Hotel"), this);
    connect(bar->addAction(Glyph::logout, QStringLiteral("logout"), tr("Log out")), &QToolButton::clicked,
            this, [this] { startDetached(signOutAsking(this, m_scope)); });
    layout->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("hotelHomeScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *body = new QVBoxLayout(column);
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(16);
    body->addWidget(m_card);
    body->addWidget(m_tiles);
    body->addStretch(1);
    scroll->setWidget(column);
    layout->addWidget(scroll, 1);

    m_tiles->setObjectName(QStringLiteral("hotelTiles"));
    connect(m_card, &QAbstractButton::clicked, this, &HotelHomeScreen::openFrontDesk);
    connect(&scope.session(), &Session::changed, this, &HotelHomeScreen::redraw);
    connect(&scope.settings(), &SettingsProvider::changed, this, &HotelHomeScreen::redraw);
    // Neither signal need fire at startup, so the first fill is done by hand. It comes after the
    // layout because it puts buttons into the grid.
    redraw();
}

// Replaces the tiles instead of adjusting them, since a different user can change which ones
// exist. The clear() has to come first, or a second call would add a second set.
void HotelHomeScreen::redraw()
{
    m_card->setShopName(m_scope.settings().settings().shopName);
    m_tiles->clear();
    for (const HotelTile &tile : hotelTiles(m_scope.session().user())) {
        auto *button = new HotelTileButton(tile);
        // The tile is captured by value: the list from hotelTiles() is gone once the loop ends,
        // long before a click.
        connect(button, &QAbstractButton::clicked, this, [this, tile] {
            if (!tile.module) {
                openRoute(this, m_scope, HotelReportsRoute{});
                return;
            }
            // Every module is registered in the application; a test's registry
            // may leave one out, and then the tile opens nothing.
            Navigator *nav = Navigator::of(this);
            // Checked before the page is built, so that no page is created without a navigator to
            // push it on.
            if (!nav)
                return;
            if (QWidget *page = m_scope.shared<RouteRegistry>().modulePage(*tile.module, m_scope))
                nav->push(page);
            else
                qDebug() << "hotel home: no page registered for module" << int(*tile.module);
        });
        m_tiles->addWidget(button);
    }
}

// The screen is created only once a navigator is found. The false asks for the full desk;
// hotel_routes.cpp passes true for the housekeeping one.
void HotelHomeScreen::openFrontDesk()
{
    if (Navigator *nav = Navigator::of(this))
        nav->push(new HotelScreen(m_scope, false));
}

} // namespace tandivo::hotel
