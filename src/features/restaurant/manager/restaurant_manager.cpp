#include "features/restaurant/manager/restaurant_manager.h"

#include "features/restaurant/manager/floor_bar.h"
#include "features/restaurant/manager/floor_name_dialog.h"
#include "features/restaurant/manager/station_dialog.h"
#include "features/restaurant/manager/stations_view.h"
#include "features/restaurant/manager/table_dialog.h"
#include "features/restaurant/manager/table_grid.h"
#include "features/restaurant/qr/self_order_view.h"

#include "core/async.h"
#include "services/restaurant/restaurant_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/empty_state.h"
#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/divider.h"
#include "shared/ui/guarded.h"
#include "shared/ui/segmented_control.h"

#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>

namespace tandivo::restaurant {

namespace {

const QString kTables = QStringLiteral("tables");
const QString kStations = QStringLiteral("stations");
const QString kQr = QStringLiteral("qr");

QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// The new floor's id lands in `id` for the reload to select it.
QCoro::Task<> addFloorInto(RestaurantService service, std::shared_ptr<QString> id, QString name)
{
    *id = co_await service.addFloor(std::move(name));
}

// A widget made anew by each read: the old one goes once the event that
// replaced it is over (it may be the one whose button was pressed).
void retire(QWidget *widget)
{
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

} // namespace

RestaurantManager::RestaurantManager(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("restaurantManager"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_pages);

    m_loading = new QWidget(m_pages);
    m_loading->setObjectName(QStringLiteral("restaurantLoading"));
    auto *spin = new QVBoxLayout(m_loading);
    spin->addWidget(new Spinner(40, m_loading), 0, Qt::AlignCenter);
    m_pages->addWidget(m_loading);
    m_failed = new QWidget(m_pages);
    m_failed->setObjectName(QStringLiteral("restaurantFailed"));
    new QVBoxLayout(m_failed);
    m_pages->addWidget(m_failed);

    m_content = new QWidget(m_pages);
    m_content->setObjectName(QStringLiteral("restaurantContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(12);
    m_view = new ui::SegmentedControl(QStringLiteral("restaurantView"), m_content);
    m_view->addSegment(kTables, tr("Floors & Tables"), Glyph::tableRestaurant);
    m_view->addSegment(kStations, tr("Stations & Printers"), Glyph::print);
    m_view->addSegment(kQr, tr("Self-order QR"), Glyph::qrCodeScanner);
    m_view->setValue(kTables);
    column->addWidget(m_view, 0, Qt::AlignLeft);
    m_views = new QStackedWidget(m_content);
    m_views->addWidget(buildTablesView());
    m_stationsView = new StationsView(m_views);
    m_views->addWidget(m_stationsView);
    m_qrView = new SelfOrderView(m_views);
    m_views->addWidget(m_qrView);
    column->addWidget(m_views, 1);
    m_pages->addWidget(m_content);

    connect(m_view, &ui::SegmentedControl::chosen, this, [this](const QString &v) {
        m_views->setCurrentIndex(v == kStations ? 1 : v == kQr ? 2 : 0);
    });
    connect(m_stationsView, &StationsView::editAsked, this,
            [this](const std::optional<PrepStation> &s) { startDetached(editStation(s)); });
    connect(m_stationsView, &StationsView::deleteAsked, this,
            [this](const PrepStation &s) { startDetached(deleteStation(s)); });
    // The codes follow the shop's public link as the business settings change.
    connect(&scope.settings(), &SettingsProvider::changed, this,
            [this] { m_qrView->present(m_scope.settings().settings().tenantSlug, m_floors); });
    startDetached(load());
}

QWidget *RestaurantManager::buildTablesView()
{
    m_tablesPages = new QStackedWidget;
    m_noFloors = new EmptyState(Glyph::restaurantMenu, tr("No floors yet"),
                                tr("Add a dining floor (e.g. Ground Floor), then add its tables."), tr("Add floor"),
                                [this] { startDetached(addFloor()); }, m_tablesPages);
    m_noFloors->setObjectName(QStringLiteral("noFloors"));
    m_tablesPages->addWidget(m_noFloors);

    m_floorPage = new QWidget(m_tablesPages);
    auto *column = new QVBoxLayout(m_floorPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_floorBar = new FloorBar(m_floorPage);
    column->addWidget(m_floorBar);
    m_addTable = ui::button(ui::ButtonRole::filled, QStringLiteral("addTable"), tr("Add table"), m_floorPage,
                            Glyph::add);
    column->addWidget(m_addTable, 0, Qt::AlignLeft);
    column->addWidget(ui::divider(m_floorPage));
    m_gridPages = new QStackedWidget(m_floorPage);
    m_grid = new TableGrid(m_gridPages);
    m_gridPages->addWidget(m_grid);
    column->addWidget(m_gridPages, 1);
    m_tablesPages->addWidget(m_floorPage);

    connect(m_floorBar, &FloorBar::floorChosen, this, [this](const QString &id) {
        m_selected = id;
        presentGrid();
    });
    connect(m_floorBar, &FloorBar::addAsked, this, [this] { startDetached(addFloor()); });
    connect(m_floorBar, &FloorBar::renameAsked, this, [this] { startDetached(renameFloor()); });
    connect(m_floorBar, &FloorBar::deleteAsked, this, [this] { startDetached(deleteFloor()); });
    connect(m_addTable, &QPushButton::clicked, this, [this] { startDetached(editTable(std::nullopt)); });
    connect(m_grid, &TableGrid::editAsked, this, [this](const DiningTable &t) { startDetached(editTable(t)); });
    connect(m_grid, &TableGrid::deleteAsked, this,
            [this](const DiningTable &t) { startDetached(deleteTable(t)); });
    return m_tablesPages;
}

const DiningFloor *RestaurantManager::selected() const
{
    if (!m_selected)
        return nullptr;
    for (const DiningFloor &f : m_floors)
        if (f.id == *m_selected)
            return &f;
    return nullptr;
}

QCoro::Task<> RestaurantManager::load()
{
    const int load = ++m_loads;
    m_pages->setCurrentWidget(m_loading);
    RestaurantService service(m_scope.api());
    // Both reads start now and are awaited together.
    auto reads = ui::allOf(service.floors(), service.stations());
    auto onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        if (load == m_loads)
            showFailed(ui::prefixed(f, tr("Could not load: "), ui::Prefix::exceptRefusals));
    });
    auto got = co_await ui::guarded(this, std::move(reads), std::move(onFailure));
    if (!got || load != m_loads)
        co_return;
    m_floors = std::move(std::get<0>(*got));
    m_stations = std::move(std::get<1>(*got));
    if (!selected())
        m_selected = m_floors.isEmpty() ? std::nullopt : std::optional<QString>(m_floors.first().id);
    present();
}

void RestaurantManager::showFailed(const QString &text)
{
    retire(m_failedState);
    m_failedState = new EmptyState(Glyph::errorOutline, tr("Could not load"), text, tr("Retry"),
                                   [this] { startDetached(load()); }, m_failed);
    m_failed->layout()->addWidget(m_failedState);
    m_pages->setCurrentWidget(m_failed);
}

void RestaurantManager::present()
{
    presentTables();
    m_stationsView->setStations(m_stations);
    m_qrView->present(m_scope.settings().settings().tenantSlug, m_floors);
    m_pages->setCurrentWidget(m_content);
}

void RestaurantManager::presentTables()
{
    if (m_floors.isEmpty()) {
        m_tablesPages->setCurrentWidget(m_noFloors);
        return;
    }
    m_tablesPages->setCurrentWidget(m_floorPage);
    m_floorBar->setFloors(m_floors, m_selected);
    presentGrid();
}

void RestaurantManager::presentGrid()
{
    const DiningFloor *floor = selected();
    m_addTable->setVisible(floor != nullptr);
    const QList<DiningTable> tables = floor ? floor->tables : QList<DiningTable>{};
    m_grid->setTables(tables);
    if (!tables.isEmpty()) {
        m_gridPages->setCurrentWidget(m_grid);
        return;
    }
    retire(m_noTables);
    const QString where = floor && !floor->name.isEmpty() ? floor->name : tr("this floor");
    m_noTables = new EmptyState(Glyph::tableRestaurant, tr("No tables on %1").arg(where),
                                tr("Add tables so staff can seat guests here."), tr("Add table"),
                                [this] { startDetached(editTable(std::nullopt)); }, m_gridPages);
    m_noTables->setObjectName(QStringLiteral("noTables"));
    m_gridPages->addWidget(m_noTables);
    m_gridPages->setCurrentWidget(m_noTables);
}

QCoro::Task<> RestaurantManager::reloadAfter(bool changed)
{
    if (changed)
        co_await load();
}

QCoro::Task<> RestaurantManager::run(QCoro::Task<> change)
{
    QPointer<RestaurantManager> self(this);
    const bool done = co_await ui::guarded(this, std::move(change));
    if (self && done)
        co_await load();
}

QCoro::Task<> RestaurantManager::addFloor()
{
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<RestaurantManager> self(this);
    auto newId = std::make_shared<QString>();
    RestaurantService service(m_scope.api());
    auto *dialog = new FloorNameDialog(this, tr("New floor"), tr("e.g. Ground Floor"), QString(),
                                       [service, newId](QString name) {
                                           return addFloorInto(service, newId, std::move(name));
                                       });
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self)
        co_return;
    m_acting = false;
    if (result != QDialog::Accepted)
        co_return;
    // The reload selects the new floor.
    if (!newId->isEmpty())
        m_selected = *newId;
    co_await load();
}

QCoro::Task<> RestaurantManager::renameFloor()
{
    const DiningFloor *floor = selected();
    if (!floor || m_acting)
        co_return;
    m_acting = true;
    QPointer<RestaurantManager> self(this);
    RestaurantService service(m_scope.api());
    const QString id = floor->id;
    auto *dialog = new FloorNameDialog(this, tr("Rename floor"), QString(), floor->name,
                                       [service, id](QString name) mutable {
                                           return service.renameFloor(id, std::move(name));
                                       });
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self)
        co_return;
    m_acting = false;
    co_await reloadAfter(result == QDialog::Accepted);
}

QCoro::Task<> RestaurantManager::deleteFloor()
{
    const DiningFloor *floor = selected();
    if (!floor || m_acting)
        co_return;
    m_acting = true;
    QPointer<RestaurantManager> self(this);
    const QString id = floor->id;
    ui::Question question{.title = tr("Delete floor %1?").arg(quoted(floor->name)),
                          .message = tr("Its tables must be removed first."),
                          .confirmLabel = tr("Confirm"),
                          .destructive = true};
    const bool yes = co_await ui::confirm(this, std::move(question));
    if (!self)
        co_return;
    m_acting = false;
    if (!yes)
        co_return;
    QCoro::Task<> change = RestaurantService(m_scope.api()).deleteFloor(id);
    co_await run(std::move(change));
}

QCoro::Task<> RestaurantManager::editTable(std::optional<DiningTable> table)
{
    const DiningFloor *floor = selected();
    if (!floor || m_acting)
        co_return;
    m_acting = true;
    QPointer<RestaurantManager> self(this);
    RestaurantService service(m_scope.api());
    const QString floorId = floor->id;
    const std::optional<QString> tableId = table ? std::optional<QString>(table->id) : std::nullopt;
    auto *dialog = new TableDialog(this, table, [service, floorId, tableId](TableDraft draft) mutable {
        return tableId ? service.editTable(*tableId, std::move(draft))
                       : service.addTable(floorId, std::move(draft));
    });
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self)
        co_return;
    m_acting = false;
    co_await reloadAfter(result == QDialog::Accepted);
}

QCoro::Task<> RestaurantManager::deleteTable(DiningTable table)
{
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<RestaurantManager> self(this);
    ui::Question question{.title = tr("Remove table %1?").arg(quoted(table.name)),
                          .message = tr("It stops appearing on the floor."),
                          .confirmLabel = tr("Confirm"),
                          .destructive = true};
    const bool yes = co_await ui::confirm(this, std::move(question));
    if (!self)
        co_return;
    m_acting = false;
    if (!yes)
        co_return;
    QCoro::Task<> change = RestaurantService(m_scope.api()).deleteTable(table.id);
    co_await run(std::move(change));
}

QCoro::Task<> RestaurantManager::editStation(std::optional<PrepStation> station)
{
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<RestaurantManager> self(this);
    RestaurantService service(m_scope.api());
    const std::optional<QString> id = station ? std::optional<QString>(station->id) : std::nullopt;
    auto *dialog = new StationDialog(this, station, [service, id](StationDraft draft) mutable {
        return id ? service.editStation(*id, std::move(draft)) : service.addStation(std::move(draft));
    });
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self)
        co_return;
    m_acting = false;
    co_await reloadAfter(result == QDialog::Accepted);
}

QCoro::Task<> RestaurantManager::deleteStation(PrepStation station)
{
    if (m_acting)
        co_return;
    m_acting = true;
    QPointer<RestaurantManager> self(this);
    ui::Question question{.title = tr("Remove station %1?").arg(quoted(station.name)),
                          .message = tr("Products routed here become unassigned."),
                          .confirmLabel = tr("Confirm"),
                          .destructive = true};
    const bool yes = co_await ui::confirm(this, std::move(question));
    if (!self)
        co_return;
    m_acting = false;
    if (!yes)
        co_return;
    QCoro::Task<> change = RestaurantService(m_scope.api()).deleteStation(station.id);
    co_await run(std::move(change));
}

} // namespace tandivo::restaurant
