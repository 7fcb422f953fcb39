/*
 * Builds the stock workspace and feeds its pages from one read-only StockBook that they share.
 * load() starts three reads together, builds the book and its totals on another thread, then hands
 * them to the pages; a numbered sequence lets a newer load displace an older one. The chosen
 * segment is remembered in m_segment and applied again as loads start and end. The dialog
 * coroutines share m_inDialog so that one is open at a time, and those that change stock or
 * locations finish by loading again. After a wait, a coroutine must check its QPointer to the
 * screen before it touches a member.
 */
#include "features/stock/stock_screen.h"

#include "features/stock/catalogue/price_list_dialog.h"
#include "features/stock/catalogue/product_catalog.h"
#include "features/stock/counts/stocktake_screen.h"
#include "features/stock/labels/barcode_labels_dialog.h"
#include "features/stock/levels/location_dialog.h"
#include "features/stock/levels/location_list_page.h"
#include "features/stock/levels/stock_on_hand_page.h"
#include "features/stock/levels/stock_summary_page.h"
#include "features/stock/movements/adjustment_dialog.h"
#include "features/stock/movements/movement_dialog.h"
#include "features/stock/stock_actions_page.h"

#include "core/async.h"
#include "core/heap_reuse.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "data/remote/api_exception.h"
#include "data/remote/offline_exception.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/shared_item_texts.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "services/stock/stock_summary.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/open_route.h"
#include "shared/navigation/routes/purchasing_route_types.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/segmented_control.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tandivo::stock {

namespace {

// Each read holds its own copy of the service: the screen may be gone before it ends.
QCoro::Task<QList<StockItem>> readItems(StockService service, catalog::StockLevels held, std::stop_token stop)
{
    QCoro::Task<QList<StockItem>> reading = service.stockItems(std::move(held), std::move(stop));
    co_return co_await std::move(reading);
}

QCoro::Task<QList<Branch>> readBranches(StockService service)
{
    QCoro::Task<QList<Branch>> reading = service.branches();
    co_return co_await std::move(reading);
}

QCoro::Task<catalog::ProductList> readProducts(catalog::CatalogProvider *provider)
{
    // The screen may be gone, and the scope with it, before the load ends.
    QPointer<catalog::CatalogProvider> catalogue(provider);
    co_await catalogue->ensureLoaded();
    // The pointer turns null if the provider was destroyed during the wait; an empty list is then
    // returned instead of reading a dead object.
    co_return catalogue ? catalogue->products() : catalog::ProductList{};
}

// A refusal's own words, "No connection to the server.", else what failed.
QString loadFailureText(std::exception_ptr error)
{
    // Rethrowing is how the type behind an exception_ptr is found. The pointer must not be null,
    // which load() ensures by calling this only when it has a failure.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.friendlyMessage();
    } catch (const OfflineException &e) {
        return e.message();
    } catch (...) {
        return QObject::tr("Could not load stock: ") + errorText(error);
    }
}

// Carries both results of the worker thread back in one value. The book is const because the
// screen and several pages share it.
struct Loaded
{
    std::shared_ptr<const StockBook> book;
    StockSummary summary;
};

} // namespace

StockScreen::~StockScreen()
{
    // A load still reading the stock items stops at the next one.
    m_leaving.request_stop();
    // The On Hand list, the locations and the summary hold the book too and
    // go after this body: the book's last reference is let go on the next
    // turn of the loop, once they are gone, on a thread of its own (a shop's
    // stock takes longer to free than a frame lasts).
    if (m_book) {
        // Posted to the application object, since a call queued on this screen would be dropped
        // when the screen is destroyed. The exchange moves the reference into the queued call and
        // leaves m_book null.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [book = std::exchange(m_book, {})]() mutable { releaseOffThread(std::move(book)); },
            Qt::QueuedConnection);
    }
}

StockScreen::StockScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_service(scope.api(), scope.syncEngine()),
      m_body(new ui::LoadStack({QStringLiteral("stockLoading"), QStringLiteral("stockLoadError")}, this))
{
    setObjectName(QStringLiteral("stockScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(tr("Products & Stock"), this);
    bar->addBackButton();
    QToolButton *labels =
        bar->addTextAction(Glyph::label, QStringLiteral("barcodeLabels"), tr("Barcodes & labels"));
    QToolButton *prices =
        bar->addTextAction(Glyph::send, QStringLiteral("sendPriceUpdate"), tr("Send price update"));
    QToolButton *refresh = bar->addAction(Glyph::refresh, QStringLiteral("refreshStock"), tr("Refresh"));
    connect(labels, &QToolButton::clicked, this, [this] { startDetached(openLabels()); });
    connect(prices, &QToolButton::clicked, this, [this] { startDetached(openPriceUpdate()); });
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    auto *f5 = new QShortcut(QKeySequence::Refresh, this);
    // F5 works only while the focus is in this screen or one of its children, so it does not fire
    // from another page.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { startDetached(load()); });
    column->addWidget(bar);
    column->addWidget(m_body, 1);

    connect(m_body, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    // The order matters: showSegment() uses the segments and pages made by buildContent(), and
    // load() shows m_content and calls showSegment() itself before its first wait.
    m_content = buildContent();
    m_body->addWidget(m_content);
    showSegment(products);
    startDetached(load());
}

QWidget *StockScreen::buildContent()
{
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    m_segments = new ui::SegmentedControl(QStringLiteral("stockSegments"), content);
    const QStringList names{tr("Products"), tr("Summary"), tr("On Hand"), tr("Actions"), tr("Locations")};
    // The values are "0" to "4", the same numbers as the Segment enum, so a chosen value converts
    // straight back with toInt(). A new segment needs its name, its enum value and its page at the
    // same position.
    for (int i = 0; i < names.size(); ++i)
        m_segments->addSegment(QString::number(i), names.at(i));
    connect(m_segments, &ui::SegmentedControl::chosen, this,
            [this](const QString &v) { showSegment(v.toInt()); });
    column->addWidget(m_segments, 0, Qt::AlignLeft);

    m_pages = new QStackedWidget(content);
    m_catalog = new ProductCatalog(m_scope, m_pages);
    m_catalog->setObjectName(QStringLiteral("productCatalog"));
    m_summary = new StockSummaryPage(m_pages);
    m_summary->setObjectName(QStringLiteral("summaryPage"));
    m_onHand = new StockOnHandPage(m_pages);
    m_onHand->setObjectName(QStringLiteral("onHandPage"));
    m_actions = new StockActionsPage(m_pages);
    m_actions->setObjectName(QStringLiteral("actionsPage"));
    m_locations = new LocationListPage(m_pages);
    m_locations->setObjectName(QStringLiteral("locationsPage"));
    // Added in the order of the Segment enum, because showSegment() uses the segment number as the
    // page index.
    for (QWidget *page :
         std::initializer_list<QWidget *>{m_catalog, m_summary, m_onHand, m_actions, m_locations})
        m_pages->addWidget(page);
    // Stands in for the segments that need the stock items until the first arrive.
    m_figuresLoading = new QWidget(m_pages);
    m_figuresLoading->setObjectName(QStringLiteral("stockFiguresLoading"));
    auto *spin = new QVBoxLayout(m_figuresLoading);
    spin->addWidget(new Spinner(36, m_figuresLoading), 0, Qt::AlignCenter);
    // Added last, at index 5, so that it shifts none of the five segment pages.
    m_pages->addWidget(m_figuresLoading);
    column->addWidget(m_pages, 1);

    connect(m_summary, &StockSummaryPage::reviewLowRequested, this, [this] {
        showSegment(onHand);
        m_onHand->setLowOnly(true);
    });
    connect(m_onHand, &StockOnHandPage::orderRequested, this, [this] {
        QPointer<StockScreen> self(this);
        // The order page may not open, and then there is nothing to wait for. Otherwise its
        // destruction starts the reload, with self checked in case this screen went first.
        if (QWidget *page = openRoute(this, m_scope, LowStockOrderRoute{}))
            connect(page, &QObject::destroyed, this, [self] {
                if (self)
                    startDetached(self->load());
            });
    });
    connect(m_actions, &StockActionsPage::stocktakeRequested, this,
            [this] { pushThenReload(new StockTakeScreen(m_scope)); });
    connect(m_actions, &StockActionsPage::adjustmentRequested, this,
            [this] { startDetached(openAdjustment()); });
    connect(m_actions, &StockActionsPage::movementRequested, this, [this] { startDetached(openMovement()); });
    connect(m_locations, &LocationListPage::editRequested, this,
            [this](std::optional<Branch> existing) { startDetached(editLocation(std::move(existing))); });
    return content;
}

// Records the choice even while the spinner stands in for it, so that load() can show the right
// page later. Choosing On Hand (2) before the first book shows the spinner; once m_book is set,
// load() calls this again with 2 and page 2 appears.
void StockScreen::showSegment(int segment)
{
    m_segment = segment;
    m_segments->setValue(QString::number(segment));
    const bool needsStock = segment == summary || segment == onHand || segment == locations;
    // Tests for the book and not for m_loading, so a reload leaves the old figures in view instead
    // of going back to the spinner.
    if (needsStock && !m_book)
        m_pages->setCurrentWidget(m_figuresLoading);
    else
        m_pages->setCurrentIndex(segment);
}

// Takes charge of the page, which callers make without a parent: it goes to the navigator, or is
// deleted here when there is none.
void StockScreen::pushThenReload(QWidget *page)
{
    Navigator *nav = Navigator::of(this);
    if (!nav) {
        delete page;
        return;
    }
    QPointer<StockScreen> self(this);
    connect(page, &QObject::destroyed, this, [self] {
        if (self)
            startDetached(self->load());
    });
    nav->push(page);
}

QCoro::Task<> StockScreen::load()
{
    QPointer<StockScreen> self(this);
    // Identifies this run. After each long wait the number is compared again, and a run that is no
    // longer the newest drops its results.
    const int number = m_loads.next();
    m_loading = true;
    // The old error and the failure panel go away at once, so a retry shows the content again
    // while it is still reading.
    m_error.reset();
    // The catalogue shows as soon as it has loaded; the stock figures when they come.
    m_body->setCurrentWidget(m_content);
    showSegment(m_segment);
    // All three are under way before the first wait.
    // Items read share the catalogue's texts as they come, when it has loaded.
    const bool heldBeforeRead = !m_scope.shared<catalog::CatalogProvider>().stockItems().isEmpty();
    QCoro::Task<Outcome<QList<StockItem>>> items = outcomeOf(readItems(
        m_service, m_scope.shared<catalog::CatalogProvider>().stockLevels(), m_leaving.get_token()));
    QCoro::Task<Outcome<QList<Branch>>> branches = outcomeOf(readBranches(m_service));
    QCoro::Task<Outcome<catalog::ProductList>> products =
        outcomeOf(readProducts(&m_scope.shared<catalog::CatalogProvider>()));
    // Waiting in turn costs no more than the slowest read, since all three are already running. A
    // failure comes back inside its Outcome, so the other two are still awaited before it is dealt
    // with.
    Outcome<QList<StockItem>> gotItems = co_await std::move(items);
    Outcome<QList<Branch>> gotBranches = co_await std::move(branches);
    Outcome<catalog::ProductList> gotProducts = co_await std::move(products);
    // self is tested first because m_loads belongs to the screen. m_loading is left alone here:
    // the newer load is still running and will clear it.
    if (!self || !m_loads.isCurrent(number)) {
        // Closed, or a newer load is under way: a shop's stock items are let
        // go off this thread (a reload still running when the screen is left).
        releaseOffThread(std::make_pair(std::move(gotItems), std::move(gotProducts)));
        co_return;
    }
    // One failed read fails the whole load, even if the other two succeeded. m_book and the pages
    // are not touched, and the values may be dereferenced below only because this check has
    // passed.
    if (const std::exception_ptr failure = firstFailure(gotItems, gotBranches, gotProducts)) {
        m_loading = false;
        m_error = loadFailureText(failure);
        m_body->showFailure(tr("Could not load stock"), *m_error);
        co_return;
    }
    // A shop's worth of items: the look-ups and totals are made off this thread.
    QCoro::Task<Loaded> building = runOffThread(
        [items = std::move(*gotItems.value), branchList = std::move(*gotBranches.value),
         productList = std::move(*gotProducts.value),
         held = m_scope.shared<catalog::CatalogProvider>().stockLevels(), heldBeforeRead]() mutable {
            // Needed only when the catalogue was empty as the read began, so the items could not
            // share its texts on arrival. held was fetched again after the waits and so includes
            // what the catalogue loaded meanwhile.
            if (!heldBeforeRead) {
                for (StockItem &item : items)
                    catalog::shareHeldItemTexts(item, held);
            }
            // The levels have served their purpose and are let go before the book is built.
            held = {};
            Loaded out;
            out.book = std::make_shared<const StockBook>(std::move(items), std::move(branchList),
                                                         std::move(productList));
            out.summary = stockSummary(*out.book);
            // The texts the items were read with, replaced by shared ones, were freed.
            returnFreedHeapSoon();
            return out;
        });
    Loaded loaded = co_await std::move(building);
    // The wait for the worker leaves room for the screen to close or a newer load to start, so the
    // same check is made again. Only the book is heavy enough to be released on another thread.
    if (!self || !m_loads.isCurrent(number)) {
        releaseOffThread(std::move(loaded.book));
        co_return;
    }
    if (m_book)
        releaseOffThread(std::exchange(m_book, {}));
    // Has to be set before showSegment() below, which keeps the spinner for as long as m_book is
    // null.
    m_book = loaded.book;
    m_onHand->setBook(m_book);
    m_summary->setSummary(loaded.summary, m_book->items().isEmpty(), m_scope.settings().settings().currency);
    m_locations->setBook(m_book);
    m_loading = false;
    m_body->setCurrentWidget(m_content);
    showSegment(m_segment);
}

// Guards the dialogs that need branches and products. It refuses silently while a dialog is open
// or before the first book, and with a message when either list is empty. A true result means
// m_book can be dereferenced; setting m_inDialog is left to the caller.
bool StockScreen::readyForDialog()
{
    if (m_inDialog || !m_book)
        return false;
    if (m_book->branches().isEmpty() || m_book->products().isEmpty()) {
        showErrorSnackBar(this, tr("Add a branch and at least one product first."));
        return false;
    }
    return true;
}

QCoro::Task<> StockScreen::openAdjustment()
{
    if (!readyForDialog())
        co_return;
    QPointer<StockScreen> self(this);
    // Set before the wait, so a second click while the dialog is open is turned away by
    // readyForDialog(). It is cleared on every path on which the screen still exists.
    m_inDialog = true;
    auto *dialog = new AdjustmentDialog(this, m_service, m_book->branches(), m_book->products());
    std::function<Submitted(const AdjustmentDialog &)> outcomeOf = &AdjustmentDialog::outcome;
    QCoro::Task<std::optional<Submitted>> asking = ui::askDialog(dialog, std::move(outcomeOf));
    const std::optional<Submitted> outcome = co_await std::move(asking);
    if (!self)
        co_return;
    m_inDialog = false;
    // No outcome means that nothing was submitted, so there is no message and no reload.
    if (!outcome)
        co_return;
    // Only a queued correction gets a message here; the reload below follows for any submitted
    // outcome.
    if (*outcome == Submitted::queued)
        SnackBar::show(this,
                       tr("No connection - the correction is saved here and sent when the line returns."));
    startDetached(load());
}

QCoro::Task<> StockScreen::openMovement()
{
    if (!readyForDialog())
        co_return;
    QPointer<StockScreen> self(this);
    m_inDialog = true;
    auto *dialog = new MovementDialog(this, m_service, m_book->branches(), m_book->products());
    // The signal arrives while this coroutine is suspended, so the flag lives on the heap, owned
    // by both the connection and the coroutine. It stays false if the signal never comes.
    auto received = std::make_shared<bool>(false);
    connect(dialog, &MovementDialog::created, this,
            [received](bool atDestination) { *received = atDestination; });
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    if (!self)
        co_return;
    m_inDialog = false;
    // An empty optional also compares unequal to Accepted, so a dialog that ended without a result
    // counts as cancelled.
    if (result != QDialog::Accepted)
        co_return;
    SnackBar::show(this, *received
                             ? tr("Stock moved: received at the destination branch.")
                             : tr("Movement created (in transit). Receive it at the destination branch to "
                                  "apply stock."));
    startDetached(load());
}

// Checks only m_inDialog, not readyForDialog(), because a location can be added before there is a
// book or a single branch.
QCoro::Task<> StockScreen::editLocation(std::optional<Branch> existing)
{
    if (m_inDialog)
        co_return;
    QPointer<StockScreen> self(this);
    m_inDialog = true;
    const bool isNew = !existing;
    auto *dialog = new LocationDialog(this, m_service, std::move(existing));
    QCoro::Task<std::optional<int>> showing = ui::showDialog(dialog);
    const std::optional<int> result = co_await std::move(showing);
    if (!self)
        co_return;
    m_inDialog = false;
    if (result != QDialog::Accepted)
        co_return;
    SnackBar::show(this, isNew ? tr("Location added") : tr("Location updated"));
    startDetached(load());
}

QCoro::Task<> StockScreen::openLabels()
{
    if (m_inDialog)
        co_return;
    QPointer<StockScreen> self(this);
    m_inDialog = true;
    QCoro::Task<std::optional<int>> showing = ui::showDialog(new BarcodeLabelsDialog(m_scope, this));
    // The result is ignored: however the dialog closes, the flag is cleared and nothing is
    // reloaded.
    co_await std::move(showing);
    if (self)
        m_inDialog = false;
}

QCoro::Task<> StockScreen::openPriceUpdate()
{
    // Shares the flag with the other dialogs, so the price update cannot open on top of the labels
    // or an adjustment. It needs no book and can be opened during the first load.
    if (m_inDialog)
        co_return;
    QPointer<StockScreen> self(this);
    m_inDialog = true;
    QCoro::Task<std::optional<int>> showing = ui::showDialog(new PriceUpdateDialog(this, m_service));
    co_await std::move(showing);
    if (self)
        m_inDialog = false;
}

} // namespace tandivo::stock
