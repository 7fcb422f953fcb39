/*
 * Runs the restaurant tab from three members: the floors, the stations and the id of the chosen
 * floor. load() fills the two lists and settles the choice, then present() hands them to the
 * tables, stations and QR views. Those views only signal what was asked; the coroutines here open
 * a dialog or a question, send the change and read again, so the lists are never patched by hand.
 * Choosing another floor is the exception that needs no request. Reads may overlap, and just the
 * newest may touch the members or the page.
 */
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
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/divider.h"
#include "shared/ui/guarded.h"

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
    // Null on the first call, before any such widget was made.
    if (!widget)
        return;
    widget->hide();
    widget->deleteLater();
}

} // namespace

// The section widgets are added in the order of the section list passed to the base class: tables,
// stations, QR. Keep the two in step, as addSectionWidget is given no key.
RestaurantManager::RestaurantManager(AppScope &scope, QWidget *parent)
    : ui::SetupPage({.loading = QStringLiteral("restaurantLoading"),
                     .failed = QStringLiteral("restaurantFailed"),
                     .content = QStringLiteral("restaurantContent"),
                     .sections = QStringLiteral("restaurantView")},
                    {{kTables, tr("Floors & Tables"), Glyph::tableRestaurant},
                     {kStations, tr("Stations & Printers"), Glyph::print},
                     {kQr, tr("Self-order QR"), Glyph::qrCodeScanner}},
                    parent),
      m_scope(scope)
{
    setObjectName(QStringLiteral("restaurantManager"));
    addSectionWidget(buildTablesView());
    m_stationsView = new StationsView(this);
    addSectionWidget(m_stationsView);
    m_qrView = new SelfOrderView(this);
    addSectionWidget(m_qrView);
    // Hands the page the read to run again; the first read is started directly at the end of the
    // constructor, once the views and connections exist.
    setLoader([this] { return load(); });

    connect(m_stationsView, &StationsView::editAsked, this,
            [this](const std::optional<PrepStation> &s) { startDetached(editStation(s)); });
    connect(m_stationsView, &StationsView::deleteAsked, this,
            [this](const PrepStation &s) { startDetached(deleteStation(s)); });
    // The codes follow the shop's public link as the business settings change.
    connect(&scope.settings(), &SettingsProvider::changed, this,
            [this] { m_qrView->present(m_scope.settings().settings().tenantSlug, m_floors); });
    startDetached(load());
}

// Builds two nested stacks. The outer one switches between "No floors yet" and the floor page; the
// inner one, under the bar and "Add table", switches between the grid and a "No tables" message.
// presentTables() picks the outer page and presentGrid() the inner one.
QWidget *RestaurantManager::buildTablesView()
{
    m_tablesPages = new QStackedWidget;
    m_noFloors = new EmptyState(
        Glyph::restaurantMenu, tr("No floors yet"),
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

    // The read brought the tables of the floors along, so a switch just redraws the grid. The bar
    // is left alone, since the chip pressed already shows the choice.
    connect(m_floorBar, &FloorBar::floorChosen, this, [this](const QString &id) {
        m_selected = id;
        presentGrid();
    });
    connect(m_floorBar, &FloorBar::addAsked, this, [this] { startDetached(addFloor()); });
    connect(m_floorBar, &FloorBar::renameAsked, this, [this] { startDetached(renameFloor()); });
    connect(m_floorBar, &FloorBar::deleteAsked, this, [this] { startDetached(deleteFloor()); });
    connect(m_addTable, &QPushButton::clicked, this, [this] { startDetached(editTable(std::nullopt)); });
    connect(m_grid, &TableGrid::editAsked, this,
            [this](const DiningTable &t) { startDetached(editTable(t)); });
    connect(m_grid, &TableGrid::deleteAsked, this,
            [this](const DiningTable &t) { startDetached(deleteTable(t)); });
    return m_tablesPages;
}

// Looks the chosen id up in the current list; null when nothing is chosen or the id is not there.
// The pointer leads into m_floors and dies when load() replaces that list, so the coroutines copy
// what they need from it before they wait.
const DiningFloor *RestaurantManager::selected() const
{
    if (!m_selected)
        return nullptr;
    for (const DiningFloor &f : m_floors)
        if (f.id == *m_selected)
            return &f;
    return nullptr;
}

// Each call takes a number from startLoad() and checks it again after the wait. If read 1 is still
// out when read 2 starts, the answer to read 1 is dropped, whichever comes back first, and cannot
// put older floors over newer ones.
QCoro::Task<> RestaurantManager::load()
{
    const int load = startLoad();
    RestaurantService service(m_scope.api());
    // Both reads start now and are awaited together.
    auto reads = ui::allOf(service.floors(), service.stations());
    // The same check for failures: an overtaken read that fails must not put its message over the
    // newer read's page.
    auto onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        if (isNewest(load))
            showFailure(ui::prefixed(f, tr("Could not load: "), ui::Prefix::exceptRefusals));
    });
    auto got = co_await ui::guarded(this, std::move(reads), std::move(onFailure));
    // Without a result the members stay as they were; a failure was already dealt with by the
    // handler above.
    if (!got || !isNewest(load))
        co_return;
    m_floors = std::move(std::get<0>(*got));
    m_stations = std::move(std::get<1>(*got));
    // The choice survives a reload by id, even if the order changed. With floors A and B and B
    // chosen, a read that returns only A moves the choice to A; an empty read clears it.
    if (!selected())
        m_selected = m_floors.isEmpty() ? std::nullopt : std::optional<QString>(m_floors.first().id);
    present();
}

void RestaurantManager::present()
{
    presentTables();
    m_stationsView->setStations(m_stations);
    m_qrView->present(m_scope.settings().settings().tenantSlug, m_floors);
    showContent();
}

// With no floors the bar and the grid are not refreshed; they keep their old content on the hidden
// page until a read brings floors again.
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

// Called after a read and on a chip press, so it has to cope with any earlier state: no chosen
// floor, a floor without tables, or a message left from another floor.
void RestaurantManager::presentGrid()
{
    const DiningFloor *floor = selected();
    m_addTable->setVisible(floor != nullptr);
    const QList<DiningTable> tables = floor ? floor->tables : QList<DiningTable>{};
    // Passed on even when empty, so the hidden grid does not keep the cards of the floor shown
    // before.
    m_grid->setTables(tables);
    if (!tables.isEmpty()) {
        m_gridPages->setCurrentWidget(m_grid);
        return;
    }
    // The message names the floor, so it is made anew each time. The old pointer is overwritten
    // just below and not used after this call.
    retire(m_noTables);
    // Falls back to a general wording when there is no chosen floor or its name is empty.
    const QString where = floor && !floor->name.isEmpty() ? floor->name : tr("this floor");
    m_noTables = new EmptyState(
        Glyph::tableRestaurant, tr("No tables on %1").arg(where),
        tr("Add tables so staff can seat guests here."), tr("Add table"),
        [this] { startDetached(editTable(std::nullopt)); }, m_gridPages);
    m_noTables->setObjectName(QStringLiteral("noTables"));
    m_gridPages->addWidget(m_noTables);
    m_gridPages->setCurrentWidget(m_noTables);
}

// The dialog's send task learns the new id, but this coroutine needs it after the dialog has
// closed. Both hold the same shared string: addFloorInto() writes it, and it is read here once the
// dialog was accepted.
QCoro::Task<> RestaurantManager::addFloor()
{
    auto newId = std::make_shared<QString>();
    auto dialog = [this, newId]() -> QDialog * {
        RestaurantService service(m_scope.api());
        return new FloorNameDialog(
            this, tr("New floor"), tr("e.g. Ground Floor"), QString(),
            [service, newId](QString name) { return addFloorInto(service, newId, std::move(name)); });
    };
    // Dismissed: nothing is read again and the choice stays.
    if (!co_await accepted(std::move(dialog)))
        co_return;
    // The reload selects the new floor.
    if (!newId->isEmpty())
        m_selected = *newId;
    co_await load();
}

QCoro::Task<> RestaurantManager::renameFloor()
{
    const DiningFloor *floor = selected();
    if (!floor)
        co_return;
    // Id and name are copied into the lambda: a read that finishes while the dialog is open
    // replaces m_floors, and `floor` would then dangle.
    auto dialog = [this, id = floor->id, name = floor->name]() -> QDialog * {
        RestaurantService service(m_scope.api());
        return new FloorNameDialog(
            this, tr("Rename floor"), QString(), name,
            [service, id](QString typed) mutable { return service.renameFloor(id, std::move(typed)); });
    };
    co_await reloadIfAccepted(std::move(dialog));
}

// Does nothing without a chosen floor. After a successful removal the id is no longer in the list
// read, so load() moves the choice to the first floor left.
QCoro::Task<> RestaurantManager::deleteFloor()
{
    const DiningFloor *floor = selected();
    if (!floor)
        co_return;
    // Copied before the question opens, as `floor` may not outlive the wait.
    const QString id = floor->id;
    ui::Question question{.title = tr("Delete floor %1?").arg(quoted(floor->name)),
                          .message = tr("Its tables must be removed first."),
                          .confirmLabel = tr("Confirm"),
                          .destructive = true};
    // Made before the co_await: g++ 12 destroys a lambda made inside one twice.
    std::function<QCoro::Task<>()> change = [service = RestaurantService(m_scope.api()), id]() mutable {
        return service.deleteFloor(id);
    };
    co_await runIfConfirmed(std::move(question), std::move(change));
}

// Without `table` a new one is added to the chosen floor; with one, that table is changed by its
// id. A chosen floor is needed in both cases, though its id is used only for adding. The parameter
// is taken by value so that the coroutine has its own copy while the dialog is open.
QCoro::Task<> RestaurantManager::editTable(std::optional<DiningTable> table)
{
    const DiningFloor *floor = selected();
    if (!floor)
        co_return;
    auto dialog = [this, table, floorId = floor->id]() -> QDialog * {
        RestaurantService service(m_scope.api());
        const std::optional<QString> tableId = table ? std::optional<QString>(table->id) : std::nullopt;
        return new TableDialog(this, table, [service, floorId, tableId](TableDraft draft) mutable {
            return tableId ? service.editTable(*tableId, std::move(draft))
                           : service.addTable(floorId, std::move(draft));
        });
    };
    co_await reloadIfAccepted(std::move(dialog));
}

// Takes the table by value: the signal that started this passes a reference, which need not live
// as long as the question stays open.
QCoro::Task<> RestaurantManager::deleteTable(DiningTable table)
{
    ui::Question question{.title = tr("Remove table %1?").arg(quoted(table.name)),
                          .message = tr("It stops appearing on the floor."),
                          .confirmLabel = tr("Confirm"),
                          .destructive = true};
    // Made before the co_await: g++ 12 destroys a lambda made inside one twice.
    std::function<QCoro::Task<>()> change = [service = RestaurantService(m_scope.api()),
                                             id = table.id]() mutable { return service.deleteTable(id); };
    co_await runIfConfirmed(std::move(question), std::move(change));
}

// Stations belong to no floor, so unlike editTable() this works with none chosen. The presence of
// an id decides between changing a station and adding one.
QCoro::Task<> RestaurantManager::editStation(std::optional<PrepStation> station)
{
    auto dialog = [this, station]() -> QDialog * {
        RestaurantService service(m_scope.api());
        const std::optional<QString> id = station ? std::optional<QString>(station->id) : std::nullopt;
        return new StationDialog(this, station, [service, id](StationDraft draft) mutable {
            return id ? service.editStation(*id, std::move(draft)) : service.addStation(std::move(draft));
        });
    };
    co_await reloadIfAccepted(std::move(dialog));
}

// By value for the same reason as in deleteTable(). The reload also renews the floors, since
// load() reads both lists together.
QCoro::Task<> RestaurantManager::deleteStation(PrepStation station)
{
    ui::Question question{.title = tr("Remove station %1?").arg(quoted(station.name)),
                          .message = tr("Products routed here become unassigned."),
                          .confirmLabel = tr("Confirm"),
                          .destructive = true};
    // Made before the co_await: g++ 12 destroys a lambda made inside one twice.
    std::function<QCoro::Task<>()> change = [service = RestaurantService(m_scope.api()),
                                             id = station.id]() mutable { return service.deleteStation(id); };
    co_await runIfConfirmed(std::move(question), std::move(change));
}

} // namespace tandivo::restaurant
