// The hotel home: which tiles each user sees (role against owner flag, in
// order, none leaving a gap), where the front-desk card and each tile lead
// (the module the registry gives, nothing for one nobody registered, the
// hotel's own reports), the shop's name kept current, and the log-out.
#include "features/hotel/home/front_desk_card.h"
#include "features/hotel/home/hotel_home_screen.h"
#include "features/hotel/home/hotel_tile_button.h"
#include "features/hotel/home/hotel_tiles.h"

#include "services/session/session_user.h"
#include "shared/navigation/routes/hotel_route_types.h"

#include "hotel_rig.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::hotel;
using namespace tandivo::test;

namespace {

// Test rows hold plain strings, so an empty role stands for a user with no role: it becomes
// nullopt before hotelTiles sees the user. Joining the titles with '|' lets one comparison check
// which tiles there are and their order at once.
QString titlesFor(const QString &role, bool owner)
{
    SessionUser user;
    user.role = role.isEmpty() ? std::nullopt : std::optional(role);
    user.isOwner = owner;
    QStringList titles;
    for (const HotelTile &t : hotelTiles(user))
        titles << t.title;
    return titles.join(QLatin1Char('|'));
}

// The object name is the only mark by which a test can tell which registered factory made the page
// on top of the navigator. The page is made without a parent, so ownership passes to whoever
// called the factory.
QWidget *namedPage(const char *name)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    return page;
}

} // namespace

// Each test that needs a screen builds its own HotelRig, so no session, route or server reply
// carries over from one test to the next.
class TestHotelHome : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs this with tilesByRoleAndOwner by the "_data" suffix and runs that test once
    // for each row added here.
    void tilesByRoleAndOwner_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("tiles");
        const QString everyone = QStringLiteral("Restaurant & Bar|Guests|Sales|Supplies|Settings");
        const QString managers = QStringLiteral(
            "Restaurant & Bar|Guests|Accounting|Sales|Supplies|Payroll|Report & Analytics|Settings");
        const QString managingOwner =
            QStringLiteral("Restaurant & Bar|Guests|Accounting|Sales|Supplies|Payroll|"
                           "Report & Analytics|Cash Tracker|Settings");
        QTest::newRow("cashier") << "CASHIER" << false << everyone;
        // The owner flag alone brings Cash Tracker, placed before Settings and not at the end, and
        // none of the manager's tiles.
        QTest::newRow("cashier who owns")
            << "CASHIER" << true << "Restaurant & Bar|Guests|Sales|Supplies|Cash Tracker|Settings";
        QTest::newRow("manager") << "MANAGER" << false << managers;
        QTest::newRow("manager who owns") << "MANAGER" << true << managingOwner;
        QTest::newRow("admin") << "ADMIN" << false << managers;
        QTest::newRow("admin who owns") << "ADMIN" << true << managingOwner;
        // Roles match in exact case: "admin" gets the same five tiles as a user with no role.
        QTest::newRow("admin in lower case") << "admin" << false << everyone;
        QTest::newRow("no role") << "" << false << everyone;
    }
    void tilesByRoleAndOwner()
    {
        QFETCH(QString, role);
        QFETCH(bool, owner);
        QFETCH(QString, tiles);
        QCOMPARE(titlesFor(role, owner), tiles);
    }

    // The screen shows the same tiles, its card the shop's name; both follow
    // the session and the settings.
    void screenFollowsSessionAndSettings()
    {
        HotelRig rig({.role = QStringLiteral("CASHIER")});
        rig.open<HotelHomeScreen>();
        auto *card = rig.child<FrontDeskCard>("frontDeskCard");
        QCOMPARE(card->shopName(), QStringLiteral("Labadi Lodge"));
        QVERIFY(rig.maybeChild<HotelTileButton>("tileGuests"));
        QVERIFY(!rig.maybeChild<HotelTileButton>("tileAccounting"));

        // The card was found before this reply was set and is asked again through the same
        // pointer, so the new name has to reach a card already open. Reading the name only when
        // the screen opens would fail here.
        rig.server.reply("GET", "/settings", Reply::json(R"({"shopName":"Osu Suites"})"));
        wait(rig.scope.settings().load());
        QCOMPARE(card->shopName(), QStringLiteral("Osu Suites"));

        QTest::mouseClick(rig.child<QToolButton>("logout"), Qt::LeftButton);
        QTRY_VERIFY(!rig.session.signedIn());
    }

    // The card opens the front desk; each tile the page the registry gives
    // for its module (nothing when none is registered); reports open the
    // hotel's reports.
    void whereTilesLead()
    {
        // An admin who owns is given all nine tiles; the payroll and report tiles clicked below do
        // not exist for a cashier.
        HotelRig rig({.role = QStringLiteral("ADMIN"), .owner = true});
        // Only the till and purchase modules are registered. Payroll has no factory, and the
        // payroll step below depends on that.
        rig.routes().addModule(Module::pointOfSale, [](AppScope &) { return namedPage("fakeTill"); });
        rig.routes().addModule(Module::purchase, [](AppScope &) { return namedPage("fakePurchase"); });
        auto *home = rig.open<HotelHomeScreen>();
        const auto clickTile = [&rig](const char *name) {
            QTest::mouseClick(rig.child<HotelTileButton>(name), Qt::LeftButton);
        };

        QTest::mouseClick(rig.child<FrontDeskCard>("frontDeskCard"), Qt::LeftButton);
        // The cast gives null for any other page, and QVERIFY leaves the test at once, so the next
        // line can dereference the result.
        QVERIFY(qobject_cast<HotelScreen *>(rig.navigator.top()));
        QVERIFY(!qobject_cast<HotelScreen *>(rig.navigator.top())->housekeepingOnly());
        HotelRig::loaded(qobject_cast<HotelScreen *>(rig.navigator.top()));
        rig.navigator.pop();
        // The top page is polled because the pop may not have finished when the call returns, and
        // the tile clicks that follow need the home back on top.
        QTRY_COMPARE(rig.navigator.top(), home);

        clickTile("tileRestaurant");
        QCOMPARE(rig.navigator.top()->objectName(), QStringLiteral("fakeTill"));
        rig.navigator.pop();
        clickTile("tileSupplies");
        QCOMPARE(rig.navigator.top()->objectName(), QStringLiteral("fakePurchase"));
        rig.navigator.pop();
        // With no page to open, the click must leave the navigator as it was. The pointer is
        // compared, so a second home pushed on top would fail too.
        clickTile("tilePayroll");
        QCOMPARE(rig.navigator.top(), home);
        // No factory was added for this one: the tile opens the hotel's own reports screen without
        // asking the registry.
        clickTile("tileReports");
        QCOMPARE(rig.navigator.top()->objectName(), QStringLiteral("hotelReportsScreen"));
    }

    // Keyboard: a focused tile or card opens with Enter.
    void enterOpensTheFocusedTile()
    {
        HotelRig rig;
        rig.routes().addModule(Module::customers, [](AppScope &) { return namedPage("fakeCustomers"); });
        rig.open<HotelHomeScreen>();
        auto *guests = rig.child<HotelTileButton>("tileGuests");
        guests->setFocus();
        QTest::keyClick(guests, Qt::Key_Return);
        QCOMPARE(rig.navigator.top()->objectName(), QStringLiteral("fakeCustomers"));
    }
};

int main(int argc, char **argv)
{
    // Widgets cannot be built before a QApplication exists, so it comes ahead of the test object
    // and outlives it.
    QApplication app(argc, argv);
    TestHotelHome test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hotel_home.moc"
