// The home screen: which view and which tiles, in which order, for each kind
// of user and business, as the application registers them; and the real
// screen driven offscreen.
#include "app/routes.h"
#include "features/home/home_screen.h"
#include "features/home/home_tile_button.h"
#include "features/home/home_view.h"
#include "features/home/tile_grid.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"

#include "data/remote/api_client.h"
#include "platform/memory_credential_store.h"
#include "platform/preferences.h"
#include "services/scope/app_scope.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/route_registry.h"

#include "screen_rig.h"
#include "standin_server.h"
#include "task_wait.h"
#include "test_home.h"

#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace tandivo;
using namespace tandivo::home;
using namespace tandivo::test;

namespace {

// What a plain cashier sees, as titlesOf() would write it. Other rows are variations:
// manufacturing puts Production in front, and a restaurant shows Menu & Kitchen Stock in place of
// Products & Stock.
const QString kSmallest =
    QStringLiteral("Point of Sale|Sales|Customers|Products & Stock|Purchase|Diary & Directory|Settings");

// "-" in a table means that the value is absent. An empty string would not do, since it would come
// through as a value that is present but empty.
std::optional<QString> optionalText(const QString &s)
{
    return s == QLatin1String("-") ? std::nullopt : std::optional<QString>(s);
}

// Joining the titles lets one comparison check which tiles there are and their order, and a
// failure prints both lists in full.
QString titlesOf(const QList<HomeTile> &tiles)
{
    QStringList titles;
    for (const HomeTile &t : tiles)
        titles << t.title;
    return titles.join(QLatin1Char('|'));
}

// What the application registers: every module's page and tile.
std::unique_ptr<RouteRegistry> applicationRoutes()
{
    auto routes = std::make_unique<RouteRegistry>();
    registerRoutes(*routes);
    return routes;
}

// A signed-in session restored from stored values, and the home screen on it.
struct Fixture : ScreenRig
{
    // The order matters: the registry is provided and the stored values are written first, then
    // the session is restored from them, and only then is the screen opened, so its first drawing
    // is already for this user. A position of "-" is not stored at all. A test can pass makeRoutes
    // to replace the application's registry.
    Fixture(const QString &role, bool owner, const QString &position = QStringLiteral("-"),
            std::function<std::unique_ptr<RouteRegistry>()> makeRoutes = applicationRoutes)
    {
        // makeRoutes is captured by value, because the factory may run after the constructor's
        // parameter is gone.
        scope.provide<RouteRegistry>([makeRoutes](AppScope &) { return makeRoutes(); });
        store.set(Session::tokenKey, QStringLiteral("tok"));
        prefs.setValue(QStringLiteral("userId"), QStringLiteral("u1"));
        prefs.setValue(QStringLiteral("userName"), QStringLiteral("Ama"));
        prefs.setValue(QStringLiteral("role"), role);
        prefs.setValue(QStringLiteral("isOwner"), owner);
        if (position != QLatin1String("-"))
            prefs.setValue(QStringLiteral("position"), position);
        wait(session.restore());
        open<HomeScreen>();
    }
    // The expiry strip's look-up ends before the client goes.
    ~Fixture() { QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 10000); }

    void loadBusinessType(const std::string &type)
    {
        server.reply("GET", "/settings", Reply::json(R"({"businessType":")" + type + R"("})"));
        wait(scope.settings().load());
    }

    // Looks at the page on top of the navigator, so it finds the home tiles only while the home
    // screen is there. Without a grid the list is empty, which is how a test sees that a hotel
    // view has taken over. The buttons are looked up afresh on every call, so the result follows a
    // redraw.
    QList<HomeTileButton *> tiles() const
    {
        QList<HomeTileButton *> out;
        if (auto *grid = navigator.top()->findChild<TileGrid *>()) {
            for (QWidget *w : grid->tiles())
                out << qobject_cast<HomeTileButton *>(w);
        }
        return out;
    }
    // A missing title aborts the whole run through qFatal, so callers can click the result without
    // a null check. The title must match exactly, "&" included.
    HomeTileButton *tile(const QString &title) const
    {
        for (HomeTileButton *b : tiles()) {
            if (b->title() == title)
                return b;
        }
        qFatal("no tile %s", qPrintable(title));
    }
    // What the tiles show, read from their labels.
    QString shownTitles() const
    {
        QStringList titles;
        for (HomeTileButton *b : tiles())
            titles << b->findChild<QLabel *>(QStringLiteral("homeTileTitle"))->text();
        return titles.join(QLatin1Char('|'));
    }
};

} // namespace

// The first two tests ask homeView() and the registry directly, without a window. The rest build a
// Fixture each and look at the real widgets, so no screen or session is carried from one test to
// the next.
class TestHomeScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Role, ownership and business type act separately. MANAGER adds Payroll, Accounting and
    // Report & Analytics, ownership adds only Cash Tracker, and the business type adds or renames
    // tiles. An admin who owns a manufacturing business gets all of these, 12 tiles in all.
    void tilesByRoleOwnerAndBusinessType_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<QString>("businessType");
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("shown"); // the tiles in order, or the screen shown in their place

        // Diary & Directory is visible to everyone, but it is included here because the two
        // management tiles come directly before it.
        const QString mgmt = QStringLiteral("Payroll|Accounting|Diary & Directory");
        QTest::newRow("cashier, retail") << "CASHIER" << false << "retail"
                                         << "-" << kSmallest;
        // A missing business type gives the same tiles as retail, and a position other than
        // Cleaner changes nothing.
        QTest::newRow("no business type") << "CASHIER" << false << "-"
                                          << "Till" << kSmallest;
        // Roles are compared with case: "admin" is not ADMIN and gets the cashier's tiles.
        // Business types are not, as the rows with Manufacturing and HOTEL show.
        QTest::newRow("admin in lower case") << "admin" << false << "retail"
                                             << "-" << kSmallest;
        QTest::newRow("manager, not owner") << "MANAGER" << false << "retail"
                                            << "-"
                                            << "Point of Sale|Sales|Customers|Products & Stock|Purchase|" +
                                                   mgmt + "|Report & Analytics|Settings";
        QTest::newRow("owner, cashier") << "CASHIER" << true << "retail"
                                        << "-"
                                        << "Point of Sale|Sales|Customers|Products & Stock|Purchase|Diary & "
                                           "Directory|Cash Tracker|Settings";
        QTest::newRow("admin owner, manufacturing")
            << "ADMIN" << true << "manufacturing"
            << "-"
            << "Production|Point of Sale|Sales|Customers|Products & Stock|Purchase|" + mgmt +
                   "|Cash Tracker|Report & Analytics|Settings";
        QTest::newRow("Manufacturing in capitals") << "CASHIER" << false << "Manufacturing"
                                                   << "-"
                                                   << "Production|" + kSmallest;
        QTest::newRow("rental")
            << "CASHIER" << false << "rental"
            << "-"
            << "Point of Sale|Rentals|Sales|Customers|Products & Stock|Purchase|Diary & Directory|Settings";
        QTest::newRow("restaurant")
            << "CASHIER" << false << "Restaurant"
            << "-"
            << "Point of Sale|Sales|Customers|Menu & Kitchen Stock|Purchase|Diary & Directory|Settings";
        QTest::newRow("hotel") << "ADMIN" << true << "hotel"
                               << "-"
                               << "<hotel home>";
        QTest::newRow("Hotel in capitals") << "CASHIER" << false << "HOTEL"
                                           << "-"
                                           << "<hotel home>";
        QTest::newRow("cleaner, retail") << "CASHIER" << false << "retail"
                                         << "Cleaner"
                                         << "<housekeeping>";
        // The position is decided before the business type and the role: even an owner and admin
        // of a hotel sees housekeeping when the position is Cleaner.
        QTest::newRow("cleaner, hotel") << "ADMIN" << true << "hotel"
                                        << "Cleaner"
                                        << "<housekeeping>";
        // The position is compared with case, so "cleaner" gets the ordinary tiles.
        QTest::newRow("cleaner in lower case") << "CASHIER" << false << "retail"
                                               << "cleaner" << kSmallest;
    }

    void tilesByRoleOwnerAndBusinessType()
    {
        QFETCH(QString, role);
        QFETCH(bool, owner);
        QFETCH(QString, businessType);
        QFETCH(QString, position);
        QFETCH(QString, shown);
        SessionUser user;
        user.role = role;
        user.isOwner = owner;
        user.position = optionalText(position);
        BusinessSettings settings;
        settings.businessType = optionalText(businessType);

        // The view is decided before any tile is asked for. For the two hotel views the
        // placeholder is compared and the test ends there, so a row that expects tiles but gets
        // such a view fails on the comparison.
        switch (homeView(user, settings)) {
        case HomeView::housekeeping:
            QCOMPARE(QStringLiteral("<housekeeping>"), shown);
            return;
        case HomeView::hotelHome:
            QCOMPARE(QStringLiteral("<hotel home>"), shown);
            return;
        case HomeView::tiles:
            break;
        }
        const QList<HomeTile> tiles = applicationRoutes()->homeTiles(user, settings);
        QCOMPARE(titlesOf(tiles), shown);
        // Even the smallest set has seven tiles.
        QVERIFY(tiles.size() >= 7);
    }

    void eachTileShowsItsGlyph()
    {
        // Must name every tile the application can show to an owner. The loop below fails for a
        // title missing here, and the final count fails for an entry that no tile uses.
        const QHash<QString, Glyph> glyphs{
            {QStringLiteral("Production"), Glyph::factory},
            {QStringLiteral("Point of Sale"), Glyph::pointOfSale},
            {QStringLiteral("Rentals"), Glyph::eventAvailable},
            {QStringLiteral("Sales"), Glyph::receiptLong},
            {QStringLiteral("Customers"), Glyph::people},
            {QStringLiteral("Products & Stock"), Glyph::inventory},
            {QStringLiteral("Menu & Kitchen Stock"), Glyph::restaurantMenu},
            {QStringLiteral("Purchase"), Glyph::localShipping},
            {QStringLiteral("Payroll"), Glyph::payments},
            {QStringLiteral("Accounting"), Glyph::accountBalance},
            {QStringLiteral("Diary & Directory"), Glyph::eventNote},
            {QStringLiteral("Cash Tracker"), Glyph::wallet},
            {QStringLiteral("Report & Analytics"), Glyph::barChart},
            {QStringLiteral("Settings"), Glyph::settings},
        };
        // An admin who is also the owner sees both the management tiles and Cash Tracker, so one
        // user is enough.
        SessionUser owner;
        owner.role = QStringLiteral("ADMIN");
        owner.isOwner = true;
        QSet<QString> seen;
        // Three types are needed because Production, Rentals and Menu & Kitchen Stock each appear
        // for only one of them. Manufacturing yields 12 titles, rental adds the 13th and
        // restaurant the 14th, which is the size of the table.
        for (const char *type : {"manufacturing", "rental", "restaurant"}) {
            BusinessSettings business;
            business.businessType = QString::fromLatin1(type);
            for (const HomeTile &tile : applicationRoutes()->homeTiles(owner, business)) {
                QVERIFY2(glyphs.contains(tile.title), qPrintable(tile.title));
                QCOMPARE(int(tile.glyph), int(glyphs.value(tile.title)));
                seen.insert(tile.title);
            }
        }
        QCOMPARE(seen.size(), glyphs.size());
    }

    void screenShowsTheTilesAndOpensTheirPages()
    {
        Fixture f(QStringLiteral("MANAGER"), false);
        // No settings have been loaded yet, so default settings give the list the screen should
        // have drawn.
        QCOMPARE(f.shownTitles(), titlesOf(f.routes().homeTiles(f.session.user(), BusinessSettings())));
        QVERIFY(f.navigator.top()->findChild<QToolButton *>(QStringLiteral("logout")));

        for (HomeTileButton *t : f.tiles()) {
            // Titles are plain text: "&" is no shortcut marker.
            QVERIFY(t->text().isEmpty());
            QCOMPARE(t->findChild<QLabel *>(QStringLiteral("homeTileTitle"))->textFormat(), Qt::PlainText);
        }
        // For a manager without a business type these are the fourth and fifth tiles. The first of
        // them also shows that the "&" is kept in the title.
        QCOMPARE(f.tiles().at(3)->title(), QStringLiteral("Products & Stock"));
        QCOMPARE(f.tiles().at(4)->title(), QStringLiteral("Purchase"));
        // A rental business's tile opens the rentals.
        f.loadBusinessType("rental");
        // The tile exists only after the settings load has redrawn the screen, so it cannot be
        // looked up earlier.
        QTest::mouseClick(f.tile(QStringLiteral("Rentals")), Qt::LeftButton);
        QCOMPARE(f.navigator.depth(), 2);
        QCOMPARE(f.navigator.top()->objectName(), QStringLiteral("rentalScreen"));
        QTest::mouseClick(f.navigator.top()->findChild<QToolButton *>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QCOMPARE(f.navigator.depth(), 1);
        // Depth 1 alone would not tell which page was left, so the type of the page is checked as
        // well.
        QVERIFY(qobject_cast<HomeScreen *>(f.navigator.top()));
    }

    void keyboardOpensAndLeavesModulePages_data()
    {
        QTest::addColumn<QKeySequence>("open");
        QTest::addColumn<QKeySequence>("leave");
        // Qt has separate key codes for the main Enter key (Key_Return) and the keypad one
        // (Key_Enter), so each needs its own row.
        QTest::newRow("Enter, Escape") << QKeySequence(Qt::Key_Return) << QKeySequence(Qt::Key_Escape);
        QTest::newRow("keypad Enter, Alt+Left")
            << QKeySequence(Qt::Key_Enter) << QKeySequence(Qt::ALT | Qt::Key_Left);
        QTest::newRow("Space, Escape") << QKeySequence(Qt::Key_Space) << QKeySequence(Qt::Key_Escape);
    }
    void keyboardOpensAndLeavesModulePages()
    {
        QFETCH(QKeySequence, open);
        QFETCH(QKeySequence, leave);
        Fixture f(QStringLiteral("CASHIER"), false);
        HomeTileButton *diary = f.tile(QStringLiteral("Diary & Directory"));
        // A widget gets keyboard focus only in an active window, so the window is activated and
        // waited for before setFocus().
        QApplication::setActiveWindow(&f.navigator);
        QVERIFY(QTest::qWaitForWindowActive(&f.navigator));
        diary->setFocus();
        // Each sequence holds a single combination. It is split into key and modifiers because
        // Alt+Left must arrive with its Alt.
        QTest::keyClick(diary, open[0].key(), open[0].keyboardModifiers());
        QTRY_COMPARE(f.navigator.depth(), 2);
        QCOMPARE(f.navigator.top()->objectName(), QStringLiteral("diaryScreen"));
        // Sent where the focus is: a control of the page, which lets the key through.
        QWidget *inPage = f.navigator.top()->findChild<QToolButton *>(QStringLiteral("backButton"));
        inPage->setFocus();
        QTest::keyClick(inPage, leave[0].key(), leave[0].keyboardModifiers());
        QCOMPARE(f.navigator.depth(), 1);
        QVERIFY(qobject_cast<HomeScreen *>(f.navigator.top()));
        // The first page stays whatever is pressed.
        QTest::keyClick(f.navigator.top(), Qt::Key_Escape);
        // With one page left, Escape must not pop it, or the navigator would be empty.
        QCOMPARE(f.navigator.depth(), 1);
    }

    // The pages are replaced after the home screen has been opened, and the new ones must still
    // appear. Tiles therefore have to find their page in the registry when clicked, not keep the
    // one known when they were drawn.
    void tilesAndHotelViewsOpenTheRegisteredPages()
    {
        Fixture f(QStringLiteral("CASHIER"), false);
        RouteRegistry &routes = f.scope.shared<RouteRegistry>();
        // The application has already registered this module, so the test has to ask for
        // replacement explicitly.
        routes.addModule(
            Module::sales,
            [](AppScope &) {
                auto *page = new QWidget;
                page->setObjectName(QStringLiteral("salesRoot"));
                return page;
            },
            Replace::yes);
        routes.addModule(
            Module::hotelHome,
            [](AppScope &) {
                auto *page = new QWidget;
                page->setObjectName(QStringLiteral("frontDesk"));
                return page;
            },
            Replace::yes);
        // The second tile of a cashier is Sales.
        QTest::mouseClick(f.tiles().at(1), Qt::LeftButton);
        QCOMPARE(f.navigator.depth(), 2);
        QCOMPARE(f.navigator.top()->objectName(), QStringLiteral("salesRoot"));
        // Back to the home screen, because the checks below search the page on top of the
        // navigator.
        f.navigator.pop();

        f.loadBusinessType("hotel");
        QVERIFY(f.navigator.top()->findChild<QWidget *>(QStringLiteral("frontDesk")));
        // The application's own hotel page must be gone, not merely joined by the replacement.
        QVERIFY(!f.navigator.top()->findChild<QWidget *>(QStringLiteral("hotelHomeScreen")));
    }

    void gridGeometry()
    {
        Fixture f(QStringLiteral("ADMIN"), true);
        auto *grid = f.navigator.top()->findChild<TileGrid *>();
        QVERIFY(grid);
        const QList<HomeTileButton *> tiles = f.tiles();
        // An admin owner has 12 tiles in a manufacturing business. No business type is loaded
        // here, so Production is missing and 11 remain.
        QCOMPARE(tiles.size(), 11);
        // Worked out from the real width, since the window size is not fixed by this test. At
        // least two columns are needed for the check of the gap between neighbours.
        const int columns = TileGrid::columnsFor(grid->width());
        QVERIFY(columns >= 2);
        for (HomeTileButton *t : tiles) {
            QCOMPARE(t->height(), 150);
            QVERIFY(t->width() <= 200);
            QCOMPARE(t->width(), tiles.first()->width());
        }
        QCOMPARE(tiles[0]->pos(), QPoint(16, 16));
        // QRect::right() is x + width - 1, one less than the true edge, so a further 1 is taken
        // off to get the gap of 12.
        QCOMPARE(tiles[1]->x() - tiles[0]->geometry().right() - 1, 12);
        // The tile at index "columns" is the first of the second row: margin 16, one tile of 150
        // and a gap of 12 put it at y = 178.
        QCOMPARE(tiles[columns]->y(), 16 + 150 + 12);
        // Inside the two 16-pixel margins, 200 pixels still hold one tile. At 201 a single tile
        // would pass its greatest width of 200, so a second column starts although both tiles
        // become much narrower.
        QCOMPARE(TileGrid::columnsFor(16 + 200 + 16), 1);
        QCOMPARE(TileGrid::columnsFor(16 + 201 + 16), 2);
    }

    // One screen stays open through all the steps and is not reopened, so each new content must
    // come from its own reaction to the loaded settings.
    void changesOfSessionAndSettingsRedraw()
    {
        Fixture f(QStringLiteral("CASHIER"), false);
        QCOMPARE(f.shownTitles(), kSmallest);

        f.loadBusinessType("restaurant");
        QVERIFY(f.shownTitles().contains(QLatin1String("Menu & Kitchen Stock")));

        f.loadBusinessType("hotel");
        QVERIFY(f.navigator.top()->findChild<QWidget *>(QStringLiteral("hotelHomeScreen")));
        // The tiles left over from the restaurant step must be gone once the hotel view is shown.
        QVERIFY(f.tiles().isEmpty());
    }

    // A registry without the hotel screens (a test's) shows the tiles in
    // their place, never an empty screen.
    void aHotelViewNobodyRegisteredFallsBackToTheTiles_data()
    {
        // One row for each way to a hotel view: by business type with no position stored, and by
        // position whatever the business is.
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("businessType");
        QTest::newRow("hotel home") << "-"
                                    << "hotel";
        QTest::newRow("housekeeping") << "Cleaner"
                                      << "retail";
    }
    void aHotelViewNobodyRegisteredFallsBackToTheTiles()
    {
        QFETCH(QString, position);
        QFETCH(QString, businessType);
        // This registry knows only the Settings module, so neither hotel view has a page to show.
        Fixture f(QStringLiteral("ADMIN"), true, position, [] {
            auto routes = std::make_unique<RouteRegistry>();
            routes->addModule(
                Module::settings,
                [](AppScope &) {
                    auto *page = new QWidget;
                    page->setObjectName(QStringLiteral("settingsRoot"));
                    return page;
                },
                tileForAll(QStringLiteral("Settings"), Glyph::settings));
            return routes;
        });
        f.loadBusinessType(businessType.toStdString());
        // The fallback shows the tiles that this registry has, which is the single Settings tile,
        // and clicking it must still open its page.
        QCOMPARE(f.shownTitles(), QStringLiteral("Settings"));
        QTest::mouseClick(f.tile(QStringLiteral("Settings")), Qt::LeftButton);
        QCOMPARE(f.navigator.top()->objectName(), QStringLiteral("settingsRoot"));
    }

    // No settings are loaded: the stored position alone brings up housekeeping as soon as the
    // session is restored. This view has no tiles, so the logout button must be present on it as
    // well.
    void cleanerSeesHousekeepingAndCanSignOut()
    {
        Fixture f(QStringLiteral("STAFF"), false, QStringLiteral("Cleaner"));
        QVERIFY(f.navigator.top()->findChild<QWidget *>(QStringLiteral("housekeepingScreen")));
        QTest::mouseClick(f.navigator.top()->findChild<QToolButton *>(QStringLiteral("logout")),
                          Qt::LeftButton);
        // Signing out is not finished when the click returns, so the check is repeated while
        // events are processed.
        QTRY_VERIFY(!f.session.signedIn());
    }

    void logoutSignsOut()
    {
        Fixture f(QStringLiteral("ADMIN"), true);
        QTest::mouseClick(f.navigator.top()->findChild<QToolButton *>(QStringLiteral("logout")),
                          Qt::LeftButton);
        QTRY_VERIFY(!f.session.signedIn());
        // The token must leave the credential store too. If it stayed, the next start could
        // restore the session that the user has just ended.
        QVERIFY(!f.store.contains(Session::tokenKey));
    }
};

// This main creates a full QApplication, which widgets, focus and mouse events need.
QTEST_MAIN(TestHomeScreen)
#include "tst_home.moc"
