/*
 * Shows the rental orders in a list and runs the actions on them. The first show, the refresh
 * button, a chip change, an accepted booking and a saved rental item all go through load(), where
 * readOrders() gets customers, catalogue and rentable items before the orders themselves. Opening
 * a row shows the order sheet, and the move chosen there goes on to move(). Coroutines that touch
 * members after a wait hold a QPointer to the screen and test it first, since the screen may close
 * meanwhile. Large lists are handed to releaseOffThread() instead of being freed here.
 */
#include "features/rentals/rental_screen.h"

#include "features/rentals/booking/rental_form_dialog.h"
#include "features/rentals/list/rental_look.h"
#include "features/rentals/list/rental_order_sheet.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "platform/finished_or_gone.h"
#include "services/catalog/catalog_provider.h"
#include "services/customers/customer_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/product_route_types.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/filter_chips.h"
#include "shared/ui/guarded.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/record_actions_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_load.h"
#include "shared/ui/record_model.h"

#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace tandivo::rentals {

namespace {

// Id of the "All" chip; filter() turns it into an empty status. The other chips use the status
// codes themselves as ids.
const QString kAll = QStringLiteral("ALL");

// The order of the columns matters: the constructor stretches sections 0 and 1, which are Order
// and Period here.
QList<ui::Column<RentalOrder>> rentalColumns()
{
    return {
        {.title = QObject::tr("Order"),
         .text = [](const RentalOrder &o) -> QString {
             return o.orderNo + QStringLiteral("  ·  ") + customerText(o);
         }},
        {.title = QObject::tr("Period"),
         .text = [](const RentalOrder &o) -> QString {
             // Counts order lines, not units: one line of 5 chairs is "1 item(s)". With dates the
             // cell reads "05 Mar → 07 Mar  ·  1 item(s)", without them just the count.
             const QString items = QObject::tr("%1 item(s)").arg(o.lines.size());
             const QString period = rowPeriod(o);
             return period.isEmpty() ? items : period + QStringLiteral("  ·  ") + items;
         }},
        {.title = QObject::tr("Total"),
         .kind = ui::ColumnKind::money,
         .number = [](const RentalOrder &o) { return o.total; }},
        {.title = QObject::tr("Status"),
         .text = [](const RentalOrder &o) { return statusLook(o.status, o.overdue).label; },
         .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .tone = [](const RentalOrder &o) -> std::optional<ui::ColorRole> {
             return statusLook(o.status, o.overdue).colour;
         }},
    };
}

// Runs on a worker thread, so it must read nothing but its argument. The catalogue's order is
// kept.
QList<Product> rentableOf(const catalog::ProductList &products)
{
    QList<Product> items;
    for (const Product &p : products)
        if (p.canRent)
            items.append(p);
    return items;
}

QString moveMessage(RentalMove how)
{
    switch (how) {
    case RentalMove::pickUp:
        return QObject::tr("Marked picked up");
    case RentalMove::giveBack:
        return QObject::tr("Marked returned");
    case RentalMove::cancel:
        break;
    }
    return QObject::tr("Rental cancelled");
}

} // namespace

// Builds and wires the widgets but reads no orders; the first load waits for showEvent().
RentalScreen::RentalScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_service(scope.api(), scope.syncEngine()),
      m_bar(new AppBar(tr("Rentals"), this)),
      m_chips(new ui::FilterChips(ui::FilterChips::Mode::exclusive, QStringLiteral("statusChips"), this)),
      m_page(new ui::RecordActionsPage(QStringLiteral("rentalsPage"), this)),
      m_model(new ui::RecordModel<RentalOrder>(rentalColumns(), this))
{
    setObjectName(QStringLiteral("rentalScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar->addBackButton();
    QToolButton *items =
        m_bar->addTextAction(Glyph::inventory, QStringLiteral("rentalItems"), tr("Rental items"));
    connect(items, &QToolButton::clicked, this, [this] { addRentalItem(); });
    QToolButton *refresh = m_bar->addAction(Glyph::refresh, QStringLiteral("refreshRentals"), tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    layout->addWidget(m_bar);

    m_chips->addChip(kAll, tr("All"));
    m_chips->addChip(rental_status::reserved, tr("Reserved"));
    m_chips->addChip(rental_status::out, tr("Out"));
    m_chips->addChip(rental_status::returned, tr("Returned"));
    m_chips->addChip(rental_status::cancelled, tr("Cancelled"));
    // A chip change asks the service again with the new status; the rows already shown are not
    // filtered in place.
    connect(m_chips, &ui::FilterChips::changed, this, [this] { startDetached(load()); });

    m_page->column()->setContentsMargins(16, 12, 16, 12);
    m_page->column()->addWidget(m_chips, 0, Qt::AlignLeft);
    m_page->setList(QStringLiteral("rentalsList"), m_model);
    m_page->list()->setFailurePrefix(tr("Could not load rentals: "), ui::Prefix::exceptRefusals);
    m_page->list()->setCurrency(currency());
    QHeaderView *header = m_page->list()->table()->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    // The total and status columns fit the rows in view: measuring a
    // thousand rows' texts on every load of 20,000 orders stalls the screen.
    header->setResizeContentsPrecision(0);

    auto *open = ui::button(ui::ButtonRole::outlined, QStringLiteral("openRental"), tr("Open"), this,
                            Glyph::visibility);
    m_page->addAction({.button = open,
                       .run = [this](int row) { startDetached(openOrder(row)); },
                       .key = ui::ActionKey::open});
    auto *add =
        ui::button(ui::ButtonRole::filled, QStringLiteral("newRental"), tr("New rental"), this, Glyph::add);
    m_page->setAddButton(add);
    connect(add, &QPushButton::clicked, this, [this] { startDetached(newRental()); });
    m_page->setLoader([this] { return load(); });
    layout->addWidget(m_page, 1);
    // No items have been read yet, so this offers "Add rental item" until readOrders() sets the
    // state again.
    setEmptyState();
    // The lambda collects the keys when it is called, so it sees moves made after the screen was
    // built.
    ui::tellKeptOnClose(this, [this] { return m_moveKeys.values(); });
}

RentalScreen::~RentalScreen()
{
    // Tens of thousands of orders and customers take longer to free than a frame lasts.
    QList<RentalOrder> orders = m_model->records();
    // QList shares its data, so the model must let go of its records first; otherwise it would
    // still hold them and the hand-over below would not free them.
    m_model->setRecords({});
    releaseOffThread(std::move(orders));
    releaseOffThread(std::exchange(m_customers, {}));
    releaseOffThread(std::exchange(m_items, {}));
    releaseOffThread(std::exchange(m_itemsOf, {}));
}

void RentalScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show loads; coming back to a screen that was hidden keeps its rows.
    if (std::exchange(m_shown, true))
        return;
    startDetached(load());
}

QString RentalScreen::filter() const
{
    const QString chosen = m_chips->current();
    return chosen == kAll ? QString() : chosen;
}

const QList<RentalOrder> &RentalScreen::orders() const
{
    return m_model->records();
}

QCoro::Task<> RentalScreen::readRentalItems()
{
    QPointer<RentalScreen> self(this);
    const catalog::ProductList products = m_scope.shared<catalog::CatalogProvider>().products();
    // The items were picked from this same catalogue list, so m_items still holds and the walk is
    // skipped.
    if (products.sharesWith(m_itemsOf))
        co_return;
    // A walk over every product of the catalogue (a hundred thousand), so off the interface thread.
    QCoro::Task<QList<Product>> picking = runOffThread([products] { return rentableOf(products); });
    QList<Product> items = co_await std::move(picking);
    if (!self)
        co_return;
    // m_items and m_itemsOf change together with no wait between them; if they came apart, the
    // check above would take old items for current ones.
    releaseOffThread(std::exchange(m_items, std::move(items)));
    releaseOffThread(std::exchange(m_itemsOf, products));
}

QString RentalScreen::currency() const
{
    return m_scope.settings().settings().currency;
}

void RentalScreen::setEmptyState()
{
    if (m_items.isEmpty())
        m_page->list()->setEmptyState(Glyph::eventAvailable, tr("No rentals"),
                                      tr("First add an item you hire out, then create a rental."),
                                      tr("Add rental item"), [this] { addRentalItem(); });
    else
        m_page->list()->setEmptyState(Glyph::eventAvailable, tr("No rentals"),
                                      tr("Create a rental to hire items out."), tr("New rental"),
                                      [this] { startDetached(newRental()); });
}

// Runs its reads one after another and returns an empty list if the screen goes away between them.
// The status is taken by value because it is used only after several waits.
QCoro::Task<QList<RentalOrder>> RentalScreen::readOrders(QString status)
{
    QPointer<RentalScreen> self(this);
    // The customers are read once, streamed, and kept (an empty answer is asked again).
    if (m_customers.isEmpty()) {
        CustomerService customers(m_scope.api());
        QCoro::Task<QList<Customer>> reading = customers.list();
        QList<Customer> read = co_await std::move(reading);
        if (!self)
            co_return QList<RentalOrder>{};
        m_customers = std::move(read);
    }
    QCoro::Task<> catalogue = m_scope.shared<catalog::CatalogProvider>().ensureLoaded();
    co_await std::move(catalogue);
    if (!self)
        co_return QList<RentalOrder>{};
    QCoro::Task<> picking = readRentalItems();
    co_await std::move(picking);
    if (!self)
        co_return QList<RentalOrder>{};
    // Before the list shows: its empty state depends on the items.
    setEmptyState();
    // The copy lives in this coroutine's frame until the answer comes, so the request does not
    // depend on the member of a screen that may have closed.
    RentalService service = m_service;
    QCoro::Task<QList<RentalOrder>> reading = service.orders(std::move(status));
    co_return co_await std::move(reading);
}

QCoro::Task<> RentalScreen::load()
{
    // The orders shown now are freed off the interface thread once the new ones replace them.
    QList<RentalOrder> shown = m_model->records();
    // Loads are numbered by the list: an answer overtaken by a newer load is dropped.
    QCoro::Task<QList<RentalOrder>> reading = readOrders(filter());
    QCoro::Task<bool> loading = ui::loadRecords(m_page->list(), m_model, std::move(reading));
    co_await std::move(loading);
    // No member is touched after the wait, which is why this coroutine needs no check that the
    // screen still exists.
    releaseOffThread(std::move(shown));
}

QCoro::Task<> RentalScreen::openOrder(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        co_return;
    QPointer<RentalScreen> self(this);
    // The sheet and the move work on this copy, since a load that ends while the sheet is open
    // replaces the model's records.
    const RentalOrder order = m_model->at(row);
    auto *sheet = new RentalOrderSheet(this, order, currency());
    // Read while the sheet is there: it goes once it has finished.
    auto chosen = std::make_shared<std::optional<RentalMove>>();
    connect(sheet, &BottomSheet::finished, this, [chosen, sheet] { *chosen = sheet->chosen(); });
    // The sheet goes with the screen: a close mid-wait ends this wait too.
    QCoro::Task<std::optional<int>> finished = platform::finishedOrGone(sheet);
    // Opened only once the handler and the wait are in place, so neither can miss the finish.
    sheet->open();
    const std::optional<int> result = co_await std::move(finished);
    // Nothing is sent when the sheet went away without a result, the screen is gone, or the sheet
    // was closed without pressing a move.
    if (!result || !self || !*chosen)
        co_return;
    const RentalMove how = **chosen;
    QCoro::Task<> moving = move(order, how);
    co_await std::move(moving);
}

// Sends one move under a key kept per order and move, then has the page reload. The order comes by
// value because the coroutine outlives the call.
QCoro::Task<> RentalScreen::move(RentalOrder order, RentalMove how)
{
    QPointer<RentalScreen> self(this);
    const QString keyName = order.id + QLatin1Char('/') + verbOf(how);
    // A key left from an earlier try of the same move is used again, so the repeat goes out under
    // the same key and not as a new action. Picking up and cancelling one order have separate
    // keys.
    if (!m_moveKeys.contains(keyName))
        m_moveKeys.insert(keyName, ActionKey());
    const ActionKey key = m_moveKeys.value(keyName);
    const RentalMoveDraft draft{order.id, how};
    // Captures its own copies of service, draft and key, so running it does not reach into the
    // screen.
    std::function<QCoro::Task<>()> act = [service = m_service, draft, key]() mutable {
        return service.move(draft, key);
    };
    QCoro::Task<> running = m_page->runAndReload(std::move(act));
    co_await std::move(running);
    // While the key is pending the move is not settled: the key stays in m_moveKeys for the next
    // press and no success message shows. Once settled it is removed, so the same move made later
    // gets a new key.
    if (!self || key.isPending())
        co_return;
    m_moveKeys.remove(keyName);
    SnackBar::show(this, moveMessage(how));
}

QCoro::Task<> RentalScreen::newRental()
{
    QPointer<RentalScreen> self(this);
    QCoro::Task<> picking = readRentalItems(); // the catalogue may have changed since the load
    co_await std::move(picking);
    if (!self)
        co_return;
    const QList<Product> items = m_items;
    // The booking form must not be given an empty item list, so the user is offered the product
    // editor instead.
    if (items.isEmpty()) {
        ui::Question question{.title = tr("No rental items yet"),
                              .message =
                                  tr("Add an item you hire out (with its daily price and how many you own) "
                                     "before creating a rental."),
                              .confirmLabel = tr("Add rental item")};
        QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
        const bool add = co_await std::move(asking);
        if (self && add)
            addRentalItem();
        co_return;
    }
    auto *dialog = new RentalFormDialog(this, m_scope, items, m_customers, currency());
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    // A dialog that went away without a result gives an empty optional, which also differs from
    // Accepted, so only an accepted booking reloads the list.
    if (!self || result != QDialog::Accepted)
        co_return;
    co_await load();
}

void RentalScreen::addRentalItem()
{
    QPointer<RentalScreen> self(this);
    ProductEditorRoute route;
    route.startRentable = true;
    // The editor may save after this screen has closed, so the callback holds a QPointer and then
    // does nothing. Otherwise the reload picks the rentable items again if the catalogue list has
    // changed.
    route.onSaved = [self] {
        if (self)
            startDetached(self->load());
    };
    openRoute(this, m_scope, route);
}

} // namespace tandivo::rentals
