// End to end against the stand-in service as its own process (a restaurant
// business): a table's order with a drink and a dish, sent to the kitchen as
// the till sends it, shows on the kitchen display as two tickets named by
// their stations; the cook moves both on to "Served" and they leave the
// display and the service's open tickets. A table added in the settings'
// restaurant manager is in the floors the till reads next.
#include "features/restaurant/kitchen/kitchen_display_screen.h"
#include "features/restaurant/kitchen/ticket_delegate.h"
#include "features/restaurant/kitchen/ticket_model.h"
#include "features/restaurant/manager/restaurant_manager.h"
#include "features/restaurant/card_grid/card_grid_view.h"

#include "services/restaurant/restaurant_service.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/dialog_frame.h"

#include "screen_rig.h"
#include "standin_process.h"
#include "task_wait.h"

#include <boost/json/array.hpp>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tandivo;
using namespace tandivo::test;

namespace {

struct JourneyRig : ScreenRig
{
    QTemporaryDir dir;
    StandinProcess service{dir.path(), {QStringLiteral("--business"), QStringLiteral("restaurant")}};

    JourneyRig()
    {
        client.setTimeout(std::chrono::seconds(20));
        client.setBaseUrl(service.baseUrl());
        wait(session.login(QString::fromStdString(kDemoAdmin), QStringLiteral("demo1234")));
        wait(scope.settings().load());
    }
    ~JourneyRig() { QTRY_COMPARE_WITH_TIMEOUT(client.unfinished(), 0, 20000); }

    void pressButton(restaurant::CardGridView *grid, int row) const
    {
        const QRect card = restaurant::CardGridView::cardRect(grid->visualRect(grid->model()->index(row, 0)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          card.topLeft() + restaurant::TicketDelegate::buttonRect(card.size()).center());
    }
};

} // namespace

class TestRestaurantJourney : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aTableOrderThroughTheKitchen()
    {
        JourneyRig rig;
        // What the till's "Send to kitchen" sends for table 5: a drink and a dish.
        KitchenTicket order;
        order.serviceType = QStringLiteral("DINE_IN");
        order.tableName = QStringLiteral("5");
        order.items = {{QStringLiteral("prod-001"), QStringLiteral("Coca-Cola 500ml"), 2},
                       {QStringLiteral("prod-025"), QStringLiteral("Butter Bread Loaf"), 1}};
        QCOMPARE(wait(RestaurantService(rig.client).sendToKitchen(order, ActionKey())), 2);

        auto *display = rig.open<restaurant::KitchenDisplayScreen>();
        QTRY_COMPARE_WITH_TIMEOUT(display->tickets().rowCount(), 2, 10000);
        QStringList stations;
        for (const KitchenOrder &t : display->tickets().tickets())
            stations << t.stationName.value_or(QString()) + u':' + t.items.at(0).name;
        QCOMPARE(stations, (QStringList{QStringLiteral("Bar:Coca-Cola 500ml"), QStringLiteral("Kitchen:Butter Bread Loaf")}));
        QCOMPARE(rig.child<QLabel>("appBarTitle")->text(), QStringLiteral("Kitchen Display  ·  2 active"));

        // Start, Ready, Served on each card, the service answering each step.
        auto *grid = rig.child<restaurant::CardGridView>("kitchenTickets");
        for (int step = 0; step < 3; ++step) {
            for (int row = display->tickets().rowCount() - 1; row >= 0; --row)
                rig.pressButton(grid, row);
            QTRY_COMPARE_WITH_TIMEOUT(rig.client.unfinished(), 0, 10000);
        }
        QCOMPARE(display->tickets().rowCount(), 0);
        QCOMPARE(rig.child<QLabel>("appBarTitle")->text(), QStringLiteral("Kitchen Display  ·  0 active"));
        QVERIFY(rig.service.get("/kitchen/orders", rig.service.signIn(kDemoAdmin)).json().as_array().empty());
        wait(display->load());
        QTRY_VERIFY(rig.child<QLabel>("kitchenEmpty")->isVisible());
    }

    void aTableSetUpInSettingsIsAtTheTill()
    {
        JourneyRig rig;
        auto *manager = rig.open<restaurant::RestaurantManager>();
        QTRY_COMPARE_WITH_TIMEOUT(manager->floors().size(), 2, 10000);
        QCOMPARE(manager->selectedFloor(), std::optional<QString>(QStringLiteral("floor-main")));
        QTRY_VERIFY(rig.child<QPushButton>("addTable")->isVisible());
        QTest::mouseClick(rig.child<QPushButton>("addTable"), Qt::LeftButton);
        auto *dialog = rig.navigator.top()->findChild<ui::DialogFrame *>(QStringLiteral("tableDialog"));
        QVERIFY(dialog);
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("tableName")), QStringLiteral("Window 9"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("saveTable")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(manager->floors().value(0).tables.size(), 6, 10000);

        // The till's read of the floors.
        const QList<DiningFloor> atTill = wait(RestaurantService(rig.client).floors());
        QCOMPARE(atTill.at(0).name, QStringLiteral("Main Hall"));
        QCOMPARE(atTill.at(0).tables.last().name, QStringLiteral("Window 9"));
        QCOMPARE(atTill.at(0).tables.last().seats, QStringLiteral("4"));
    }
};

QTEST_MAIN(TestRestaurantJourney)
#include "tst_restaurant_journey.moc"
