// The route registry: module pages and typed routes, made by the feature that
// registered them; the placeholder for a module nobody registered; and typed
// routes opened on the caller's navigator.
#include "services/scope/app_scope.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/route_registry.h"
#include "shared/navigation/routes.h"
#include "shared/placeholder_page.h"

#include <QLabel>
#include <QTest>

using namespace tandivo;

namespace {

QWidget *named(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    return page;
}

// A name for each route the page was made for.
QString nameOf(const ProductEditorRoute &route)
{
    return QStringLiteral("editor ") + route.productId.value_or(QStringLiteral("(new)"));
}

} // namespace

class TestRouteRegistry : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void modulePagesComeFromTheirMakers()
    {
        AppScope scope{{}, {}};
        RouteRegistry routes;
        AppScope *seen = nullptr;
        routes.addModule(Module::sales, [&seen](AppScope &s) {
            seen = &s;
            return named(QStringLiteral("sales"));
        });
        QVERIFY(routes.hasModule(Module::sales));
        QVERIFY(!routes.hasModule(Module::customers));

        std::unique_ptr<QWidget> page(routes.modulePage(Module::sales, scope));
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("sales"));
        QCOMPARE(seen, &scope);
        std::unique_ptr<QWidget> again(
            routes.modulePage(Module::sales, scope, QStringLiteral("Sales"), Glyph::people));
        QVERIFY(again.get() != page.get()); // made anew each time
        QCOMPARE(again->objectName(), QStringLiteral("sales"));
    }

    void aModuleNobodyRegisteredGetsThePlaceholder()
    {
        AppScope scope{{}, {}};
        RouteRegistry routes;
        QCOMPARE(routes.modulePage(Module::customers, scope), nullptr);
        std::unique_ptr<QWidget> page(
            routes.modulePage(Module::customers, scope, QStringLiteral("Customers"), Glyph::people));
        QVERIFY(qobject_cast<PlaceholderPage *>(page.get()));
        auto *title = page->findChild<QLabel *>(QStringLiteral("emptyStateTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), PlaceholderPage::notBuiltTitle(QStringLiteral("Customers")));
    }

    void typedRoutesReachTheirOwnMakerWithTheirValues()
    {
        AppScope scope{{}, {}};
        RouteRegistry routes;
        routes.addRoute<ProductEditorRoute>(
            [](AppScope &, const ProductEditorRoute &route) { return named(nameOf(route)); });
        QVERIFY(routes.hasRoute<ProductEditorRoute>());
        QVERIFY(!routes.hasRoute<NewCustomerRoute>());
        QCOMPARE(routes.routePage(scope, NewCustomerRoute{}), nullptr);

        routes.addRoute<NewCustomerRoute>(
            [](AppScope &, const NewCustomerRoute &) { return named(QStringLiteral("new customer")); });
        std::unique_ptr<QWidget> edit(routes.routePage(scope, ProductEditorRoute{QStringLiteral("p1")}));
        std::unique_ptr<QWidget> add(routes.routePage(scope, ProductEditorRoute{}));
        std::unique_ptr<QWidget> customer(routes.routePage(scope, NewCustomerRoute{}));
        QCOMPARE(edit->objectName(), QStringLiteral("editor p1"));
        QCOMPARE(add->objectName(), QStringLiteral("editor (new)"));
        QCOMPARE(customer->objectName(), QStringLiteral("new customer"));
    }

    void aSecondRegistrationReplacesTheFirst()
    {
        AppScope scope{{}, {}};
        RouteRegistry routes;
        routes.addModule(Module::hotelHome, [](AppScope &) { return named(QStringLiteral("stand-in")); });
        routes.addModule(Module::hotelHome, [](AppScope &) { return named(QStringLiteral("front desk")); });
        routes.addRoute<NewCustomerRoute>(
            [](AppScope &, const NewCustomerRoute &) { return named(QStringLiteral("first")); });
        routes.addRoute<NewCustomerRoute>(
            [](AppScope &, const NewCustomerRoute &) { return named(QStringLiteral("second")); });

        std::unique_ptr<QWidget> module(routes.modulePage(Module::hotelHome, scope));
        std::unique_ptr<QWidget> route(routes.routePage(scope, NewCustomerRoute{}));
        QCOMPARE(module->objectName(), QStringLiteral("front desk"));
        QCOMPARE(route->objectName(), QStringLiteral("second"));
    }

    void openRoutePushesOnTheCallersNavigator()
    {
        AppScope scope{{}, {}};
        int made = 0;
        scope.shared<RouteRegistry>().addRoute<ProductEditorRoute>(
            [&made](AppScope &, const ProductEditorRoute &route) {
                ++made;
                return named(nameOf(route));
            });
        Navigator navigator;
        QWidget *caller = named(QStringLiteral("till"));
        navigator.push(caller);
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
        QCOMPARE(openRoute(&loose, scope, ProductEditorRoute{}), nullptr);
        QCOMPARE(made, 1);
    }
};

QTEST_MAIN(TestRouteRegistry)
#include "tst_route_registry.moc"
