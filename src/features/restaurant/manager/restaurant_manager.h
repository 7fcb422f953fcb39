#pragma once

// The settings tab "Restaurant" ("Restaurant & Bar" for hotels): the dining
// floors and their tables, the preparation stations with their printers, and
// the self-order QR codes. It reads floors and stations together when made,
// on "Retry" and after every change; a change is one request, and the whole
// tab reloads (with its spinner) once it succeeded. A dialog sends while it
// is open and keeps what was typed when refused; a removal asks first and
// says a refusal in the red snack bar.

#include "services/restaurant/dining_floor.h"
#include "services/restaurant/floor_plan.h"
#include "shared/ui/setup_page.h"

#include <QCoro/QCoroTask>

#include <optional>

class QPushButton;
class QStackedWidget;

namespace tandivo {
class AppScope;
} // namespace tandivo

namespace tandivo::restaurant {

class FloorBar;
class SelfOrderView;
class StationsView;
class TableGrid;

class RestaurantManager : public ui::SetupPage
{
    Q_OBJECT
public:
    explicit RestaurantManager(AppScope &scope, QWidget *parent = nullptr);

    // Reads floors and stations, both at once.
    QCoro::Task<> load();

    const QList<DiningFloor> &floors() const { return m_floors; }
    const QList<PrepStation> &stations() const { return m_stations; }
    const std::optional<QString> &selectedFloor() const { return m_selected; }

private:
    QWidget *buildTablesView();
    void present();
    void presentTables();
    void presentGrid();
    const DiningFloor *selected() const;

    QCoro::Task<> addFloor();
    QCoro::Task<> renameFloor();
    QCoro::Task<> deleteFloor();
    QCoro::Task<> editTable(std::optional<DiningTable> table);
    QCoro::Task<> deleteTable(DiningTable table);
    QCoro::Task<> editStation(std::optional<PrepStation> station);
    QCoro::Task<> deleteStation(PrepStation station);

    AppScope &m_scope;
    // The tables view.
    QStackedWidget *m_tablesPages;
    QWidget *m_noFloors;
    QWidget *m_floorPage;
    FloorBar *m_floorBar;
    QPushButton *m_addTable;
    QStackedWidget *m_gridPages;
    QWidget *m_noTables = nullptr;
    TableGrid *m_grid;
    StationsView *m_stationsView;
    SelfOrderView *m_qrView;

    QList<DiningFloor> m_floors;
    QList<PrepStation> m_stations;
    std::optional<QString> m_selected;
};

} // namespace tandivo::restaurant
