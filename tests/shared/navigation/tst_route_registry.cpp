// The route registry: module pages, home tiles and typed routes, made by the
// feature that registered them and registered once unless replaced on
// purpose; nothing for a module nobody registered; and typed routes opened on
// the caller's navigator.
#include "services/scope/app_scope.h"
#include "services/session/session_user.h"
#include "services/settings/business_settings.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes/customer_route_types.h"
#include "shared/navigation/routes/product_route_types.h"

#include <QTest>

#include <stdexcept>

using namespace tandivo;

namespace {

// The widget has no parent, so whoever receives it has to own it. The object name is what the
// tests later recognise a page by.
QWidget *named(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    return page;
}

// A name for each route the page was made for.
QString nameOf(const ProductEditorRoute &route)
{
    // A route without a product id stands for a new product, so the fallback text lets a test tell
    // an absent id from one that got lost on the way.
    return QStringLiteral("editor ") + route.productId.value_or(QStringLiteral("(new)"));
}

// Registers, for the sales module or the new-customer route, a page (with or
// without its tile) that carries `name`.
void registerNamed(RouteRegistry &routes, const QString &what, const QString &name, Replace replace)
{
    // The makers capture the name by value because the registry runs them later, after this
    // function and its arguments are gone. Any other text than the two page kinds registers the
    // route.
    auto page = [name](AppScope &) { return named(name); };
    if (what == QLatin1String("page"))
        routes.addModule(Module::sales, page, replace);
    else if (what == QLatin1String("page with tile"))
        routes.addModule(Module::sales, page, tileForAll(name, Glyph::receiptLong), replace);
    else
        routes.addRoute<NewCustomerRoute>(
            [name](AppScope &, const NewCustomerRoute &) { return named(name); }, replace);
}

// What the registry hands out for the sales module and the new-customer route.
QString registered(const RouteRegistry &routes, AppScope &scope)
{
    // Gives one line of text for the whole state, such as "page first|tile first", so that a
    // single comparison also catches a part that should not be there.
    QStringList parts;
    // A made page has no parent, so the pointer owns it and deletes it at the end of the if. A
    // null page adds no part.
    if (std::unique_ptr<QWidget> page{routes.modulePage(Module::sales, scope)})
        parts << QStringLiteral("page ") + page->objectName();
    // A default user and default settings are enough here, because registerNamed makes its tiles
    // with tileForAll.
    for (const HomeTile &tile : routes.homeTiles(SessionUser(), BusinessSettings()))
        parts << QStringLiteral("tile ") + tile.title;
    if (std::unique_ptr<QWidget> page{routes.routePage(scope, NewCustomerRoute{})})
        parts << QStringLiteral("route ") + page->objectName();
    return parts.join(QLatin1Char('|'));
}

} // namespace

// Each test builds its own scope and registry, so a registration made in one cannot collide with
// those of another.
class TestRouteRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modulePagesComeFromTheirMakers()
    {
        AppScope scope{{}, {}};
        RouteRegistry routes;
        // Set by the maker when it runs, to show that the scope handed to modulePage is the very
        // object the maker receives, not a copy.
        AppScope *seen = nullptr;
        routes.addModule(Module::sales, [&seen](AppScope &s) {
            seen = &s;
            return named(QStringLiteral("sales"));
        });
        QVERIFY(routes.hasModule(Module::sales));
        QVERIFY(!routes.hasModule(Module::customers));

        // Both pages are kept alive together, since a page deleted before the second was made
        // could leave its address to be used again and spoil the comparison.
        std::unique_ptr<QWidget> page(routes.modulePage(Module::sales, scope));
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("sales"));
        QCOMPARE(seen, &scope);
        std::unique_ptr<QWidget> again(routes.modulePage(Module::sales, scope));
        QVERIFY(again.get() != page.get()); // made anew each time
        QCOMPARE(again->objectName(), QStringLiteral("sales"));
        // A module nobody registered has no page.
        QCOMPARE(routes.modulePage(Module::customers, scope), nullptr);
    }

    void typedRoutesReachTheirOwnMakerWithTheirValues()
    {
        AppScope scope{{}, {}};
        RouteRegistry routes;
        routes.addRoute<ProductEditorRoute>(
            [](AppScope &, const ProductEditorRoute &route) { return named(nameOf(route)); });
        QVERIFY(routes.hasRoute<ProductEditorRoute>());
        QVERIFY(!routes.hasRoute<NewCustomerRoute>());
        // Asked while just the editor route is registered: a route type without a maker gives null
        // rather than some other type's page.
        QCOMPARE(routes.routePage(scope, NewCustomerRoute{}), nullptr);

        routes.addRoute<NewCustomerRoute>(
            [](AppScope &, const NewCustomerRoute &) { return named(QStringLiteral("new customer")); });
        // The maker turns the route's value into the page name, so "editor p1" and "editor (new)"
        // show that the value of each call reached it.
        std::unique_ptr<QWidget> edit(routes.routePage(scope, ProductEditorRoute{QStringLiteral("p1")}));
        std::unique_ptr<QWidget> add(routes.routePage(scope, ProductEditorRoute{}));
        std::unique_ptr<QWidget> customer(routes.routePage(scope, NewCustomerRoute{}));
        QCOMPARE(edit->objectName(), QStringLiteral("editor p1"));
        QCOMPARE(add->objectName(), QStringLiteral("editor (new)"));
        QCOMPARE(customer->objectName(), QStringLiteral("new customer"));
    }

    void aSecondRegistrationMustSayItReplaces_data()
    {
        // The first two columns are the kinds registerNamed understands; the last two are texts in
        // the form registered() gives.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("named");   // in the refusal
        QTest::addColumn<QString>("refused"); // what is registered after the refusal
        QTest::addColumn<QString>("replaced");

        const QString module = QStringLiteral("module \"sales\"");
        const QString tile = QStringLiteral("home tile of module \"sales\"");
        QTest::newRow("page") << "page"
                              << "page" << module << "page first"
                              << "page second";
        // The refusal has to name the tile. The expected text contains the module's own text as
        // well, so a message that named just the module would fail here.
        QTest::newRow("page with tile") << "page with tile"
                                        << "page with tile" << tile << "page first|tile first"
                                        << "page second|tile second";
        // A page registered without a tile: giving it one registers the page again.
        QTest::newRow("page, then page with tile") << "page"
                                                   << "page with tile" << module << "page first"
                                                   << "page second|tile second";
        // The route is named by its own label, "new customer", and not by a C++ type name.
        QTest::newRow("route") << "route"
                               << "route" << QStringLiteral("route \"new customer\"") << "route first"
                               << "route second";
    }

    void aSecondRegistrationMustSayItReplaces()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, named);
        QFETCH(QString, refused);
        QFETCH(QString, replaced);
        AppScope scope{{}, {}};
        RouteRegistry routes;
        registerNamed(routes, first, QStringLiteral("first"), Replace::no);

        // If the second registration is let through, this stays empty and the check for the name
        // after the catch fails.
        QString refusal;
        try {
            registerNamed(routes, second, QStringLiteral("second"), Replace::no);
        } catch (const std::logic_error &e) {
            refusal = QString::fromUtf8(e.what());
        }
        QVERIFY2(refusal.contains(named), qPrintable(refusal));
        QCOMPARE(registered(routes, scope), refused); // nothing of the refused registration kept

        // The same registration again, now with leave to replace. It must take the place of the
        // first in full, page and tile alike.
        registerNamed(routes, second, QStringLiteral("second"), Replace::yes);
        QCOMPARE(registered(routes, scope), replaced);
    }

    void tilesShowInModuleOrderToThoseTheyAreFor_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("businessType");
        QTest::addColumn<QString>("tiles");
        // The expected titles are in module order. A cashier lacks Cash, and a shop that does not
        // manufacture lacks Production.
        QTest::newRow("cashier, retail") << false << "retail"
                                         << "Till|Stock|Settings";
        QTest::newRow("owner, retail") << true << "retail"
                                       << "Till|Stock|Cash|Settings";
        // The stock module stays in its place and shows another face, Menu, for a restaurant.
        QTest::newRow("owner, restaurant") << true << "restaurant"
                                           << "Till|Menu|Cash|Settings";
        // Production comes before the till although it is registered last below, so the order
        // cannot be that of registration.
        QTest::newRow("cashier, manufacturing") << false << "manufacturing"
                                                << "Production|Till|Stock|Settings";
    }

    void tilesShowInModuleOrderToThoseTheyAreFor()
    {
        QFETCH(bool, owner);
        QFETCH(QString, businessType);
        QFETCH(QString, tiles);
        RouteRegistry routes;
        const auto page = [](AppScope &) { return named(QStringLiteral("page")); };
        // Registered in another order than they show.
        routes.addModule(Module::settings, page, tileForAll(QStringLiteral("Settings"), Glyph::settings));
        // The condition looks at the user alone and ignores the business.
        routes.addModule(Module::cash, page,
                         tileFor([](const SessionUser &u, const BusinessSettings &) { return u.isOwner; },
                                 QStringLiteral("Cash"), Glyph::wallet));
        // Here the maker of the tile chooses the whole face, title and glyph, from the settings,
        // where tileFor decides between one fixed face and none.
        routes.addModule(Module::stock, page,
                         [](const SessionUser &, const BusinessSettings &b) -> std::optional<TileFace> {
                             if (b.isRestaurant())
                                 return TileFace{QStringLiteral("Menu"), Glyph::restaurantMenu};
                             return TileFace{QStringLiteral("Stock"), Glyph::inventory};
                         });
        routes.addModule(Module::pointOfSale, page, tileForAll(QStringLiteral("Till"), Glyph::pointOfSale));
        // A page without a tile shows none.
        routes.addModule(Module::reports, page);
        routes.addModule(
            Module::production, page,
            tileFor([](const SessionUser &, const BusinessSettings &b) { return b.isManufacturing(); },
                    QStringLiteral("Production"), Glyph::factory));

        SessionUser user;
        user.isOwner = owner;
        BusinessSettings business;
        business.businessType = businessType;
        QStringList shown;
        // The glyph is checked for Menu because that face is chosen at run time; the casts give
        // QCOMPARE plain integers to compare and print.
        for (const HomeTile &tile : routes.homeTiles(user, business)) {
            shown << tile.title;
            if (tile.title == QLatin1String("Menu"))
                QCOMPARE(int(tile.glyph), int(Glyph::restaurantMenu));
        }
        QCOMPARE(shown.join(QLatin1Char('|')), tiles);
    }

    void openRoutePushesOnTheCallersNavigator()
    {
        AppScope scope{{}, {}};
        // Counts the pages made, so the end of the test can tell that an opening that came to
        // nothing did not build a page first.
        int made = 0;
        // openRoute gets the scope and no registry, so the route has to be registered on the one
        // the scope shares.
        scope.shared<RouteRegistry>().addRoute<ProductEditorRoute>(
            [&made](AppScope &, const ProductEditorRoute &route) {
                ++made;
                return named(nameOf(route));
            });
        Navigator navigator;
        QWidget *caller = named(QStringLiteral("till"));
        navigator.push(caller);
        // The call below starts from a child of the pushed page, as from a button on it, so the
        // navigator has to be found from further down the widget tree.
        auto *inner = new QWidget(caller);

        QWidget *page = openRoute(inner, scope, ProductEditorRoute{QStringLiteral("p7")});
        QVERIFY(page);
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.top(), page);
        QCOMPARE(page->objectName(), QStringLiteral("editor p7"));

        // Unregistered: nothing happens.
        QCOMPARE(openRoute(page, scope, NewCustomerRoute{}), nullptr);
        QCOMPARE(navigator.depth(), 2);

        // A caller on no navigator: no page is made.
        QWidget loose;
        // The route is registered this time, so the null comes from the missing navigator. The
        // count of one afterwards covers this call and the first.
        QCOMPARE(openRoute(&loose, scope, ProductEditorRoute{}), nullptr);
        QCOMPARE(made, 1);
    }
};

// The pages are widgets, so a full application object is needed here.
QTEST_MAIN(TestRouteRegistry)
#include "tst_route_registry.moc"
