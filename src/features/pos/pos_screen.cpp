/*
 * Builds the till page and keeps its parts in step with the objects shared through the scope. The
 * constructor wires the signals first, then runs the follow methods once and starts the loads;
 * later changes lead to a follow or refresh method that reads the current state and hands it to
 * the widgets. m_state holds what belongs to this screen, such as the selected line, the typed
 * input, the table and the shift. refreshBody() chooses the page on show: loading, empty, tables
 * or selling.
 */
#include "features/pos/pos_screen.h"

#include "core/async.h"
#include "core/quantities.h"
#include "features/pos/cart/cart_provider.h"
#include "features/pos/catalogue/product_area.h"
#include "features/pos/catalogue/product_tile_model.h"
#include "features/pos/catalogue/tile_size.h"
#include "features/pos/catalogue/till_keys.h"
#include "features/pos/checkout/checkout_gate.h"
#include "features/pos/displays/pole_feed.h"
#include "features/pos/displays/till_displays.h"
#include "features/pos/mobile_pos_bar.h"
#include "features/pos/order/customer_row.h"
#include "features/pos/order/keypad.h"
#include "features/pos/order/order_lines_model.h"
#include "features/pos/order/order_panel.h"
#include "features/pos/order/order_totals.h"
#include "features/pos/order/pay_buttons.h"
#include "features/pos/sheets/row_button_view.h"
#include "features/pos/restaurant/restaurant_till.h"
#include "features/pos/restaurant/table_board.h"
#include "features/pos/restaurant/till_tables.h"
#include "features/pos/selling_layout.h"
#include "features/pos/shift/till_shift.h"
#include "features/pos/till_bar.h"
#include "features/pos/uploads/till_uploads.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/product_pictures.h"
#include "services/devices/hardware_profile_store.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "services/sync/sync_service.h"
#include "shared/empty_state.h"
#include "shared/scanner_wedge.h"
#include "shared/spinner.h"
#include "shared/ui/user_message.h"

#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace tandivo::pos {

namespace {

QWidget *loadingPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("catalogLoading"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new Spinner(40, page), 0, Qt::AlignCenter);
    return page;
}

} // namespace

// Members are initialised in the order the class declares them, whatever this list says, and later
// parts are built from earlier ones. So m_pictures must be declared before m_area; m_panel, m_area
// and m_mobileBar before m_selling; m_body and m_area before m_keys; and m_panel before
// m_displays.
PosScreen::PosScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_catalog(scope.shared<catalog::CatalogProvider>()),
      m_cart(scope.shared<CartProvider>()), m_pictures(scope.shared<catalog::ProductPictures>()),
      m_gate(scope.shared<CheckoutGate>()), m_tiles(scope.shared<TileCatalogue>()), m_bar(new TillBar(this)), m_body(new QWidget(this)),
      m_pages(new QStackedWidget(m_body)), m_area(new ProductArea(m_pictures)), m_panel(new OrderPanel),
      m_mobileBar(new MobilePosBar), m_selling(new SellingLayout(m_panel, m_area, m_mobileBar)),
      m_restaurant(new RestaurantTill(scope, m_state, m_cart, m_catalog, this)),
      m_shift(new TillShift(scope, this)),
      m_keys(new TillKeys(scope, m_catalog, m_gate, this, m_body, m_area)),
      m_displays(new TillDisplays(scope, m_cart, m_panel->lineView()->verticalScrollBar(), this)),
      m_uploads(new TillUploads(scope, this))
{
    setObjectName(QStringLiteral("posScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
    // The wedge of m_keys takes the space below the bar. m_body was given to m_keys and is not
    // added to this column itself.
    column->addWidget(m_keys->wedge(), 1);

    m_body->setObjectName(QStringLiteral("tillBody"));
    m_pages->setObjectName(QStringLiteral("tillPages"));
    auto *bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_pages);
    m_loadingPage = loadingPage(m_pages);
    m_emptyPage = new EmptyState(
        Glyph::inventory, tr("No products cached"),
        tr("Connect to the network at least once to download the product catalog for offline use."),
        std::nullopt, {}, m_pages);
    m_emptyPage->setObjectName(QStringLiteral("noProductsCached"));
    m_tablesPage = new TableBoard(m_pages);
    // A QStackedWidget makes the first page added the current one, so the stack starts on the
    // spinner until refreshBody() picks a page.
    for (QWidget *page : {m_loadingPage, m_emptyPage, static_cast<QWidget *>(m_tablesPage),
                          static_cast<QWidget *>(m_selling)})
        m_pages->addWidget(page);

    // The shared objects this screen follows.
    connect(&m_catalog, &catalog::CatalogProvider::changed, this, &PosScreen::followCatalogue);
    connect(&m_tiles, &TileCatalogue::changed, this, &PosScreen::followTiles);
    connect(&m_cart, &CartProvider::changed, this, &PosScreen::followCart);
    connect(&m_gate, &CheckoutGate::changed, this, &PosScreen::followCheckout);
    connect(&m_cart, &CartProvider::heldOrderSaveFailed, this,
            [this](const QString &ref, const QString &) { warnHeldNotSaved(ref); });
    connect(&scope.hardware(), &devices::HardwareProfileStore::profileChanged, this,
            &PosScreen::followTileSize);
    // canCompleteOrders() may differ after a session change, and both the bar and the pay buttons
    // are built from it.
    connect(&scope.session(), &Session::changed, this, [this] {
        refreshBar();
        refreshPayButtons();
    });
    // followCart() gives the cart the tax setting again; refreshBody() is needed because the
    // business type decides whether the table board is offered.
    connect(&scope.settings(), &SettingsProvider::changed, this, [this] {
        followCart();
        refreshBody();
    });
    // There may be no sync service: the bar then counts uploads from m_uploads alone, and the
    // empty page keeps its first text.
    if (SyncService *sync = scope.syncServiceIfAny()) {
        connect(sync, &SyncService::changed, this, [this] {
            refreshBar();
            showCatalogueDownload();
        });
        // A till opened before its first catalogue came sells once it is in.
        // A catalogue loaded before reloads by itself on a pull; one whose
        // first load failed is loaded here.
        connect(sync, &SyncService::pullLanded, this, [this] {
            if (m_pages->currentWidget() == m_emptyPage && !m_catalog.loaded() && !m_catalog.loading())
                startDetached(loadCatalogThenHeld());
        });
    }
    connect(m_uploads, &TillUploads::changed, this, &PosScreen::refreshBar);
    // A pull may already be running or have failed before the connection was made, so its state is
    // read once here.
    showCatalogueDownload();

    // The bar's actions.
    connect(m_bar, &TillBar::tileSizeChosen, this, &PosScreen::chooseTileSize);
    connect(m_bar, &TillBar::serviceTypeChosen, this, &PosScreen::chooseServiceType);
    connect(m_bar, &TillBar::holdRequested, this, &PosScreen::holdOrder);
    connect(m_bar, &TillBar::heldOrdersRequested, this, [this] { startDetached(openHeldOrders()); });
    connect(m_bar, &TillBar::deliveryNoteRequested, this, &PosScreen::showDeliveryNote);
    connect(m_bar, &TillBar::uploadsChipClicked, m_uploads, &TillUploads::uploadNow);
    connectRoutes();
    followRestaurant();

    // The catalogue area and the order panel.
    connect(m_area, &ProductArea::productChosen, this, &PosScreen::onProductTap);
    connect(m_keys, &TillKeys::productNamed, this, &PosScreen::onProductTap);
    // Ends the wait for the tiles: once the model has its products, refreshBody() can leave the
    // spinner.
    connect(m_area->model(), &ProductTileModel::catalogueChanged, this, &PosScreen::refreshBody);
    connect(m_panel, &OrderPanel::lineClicked, this, &PosScreen::selectLine);
    connect(m_panel, &OrderPanel::removeClicked, this, &PosScreen::removeLine);
    connect(m_panel->keypad(), &Keypad::modeChosen, this, &PosScreen::setMode);
    connect(m_panel->keypad(), &Keypad::keyPressed, this, &PosScreen::press);
    CustomerRow *customers = m_panel->customerRow();
    connect(customers, &CustomerRow::customerChosen, this,
            [this](const std::optional<Customer> &c) { m_cart.setCustomer(c); });
    connect(customers, &CustomerRow::newCustomerRequested, this,
            [this] { startDetached(addQuickCustomer()); });
    connect(customers, &CustomerRow::clearRequested, this, &PosScreen::clearOrder);
    connect(m_panel->payButtons(), &PayButtons::payRequested, this, &PosScreen::checkout);
    connect(m_mobileBar, &MobilePosBar::pageChosen, this, &PosScreen::setMobileTab);

    // The shared objects may have been filled before this screen existed, and their earlier
    // signals do not come again, so the present state is fetched once by hand.
    followTileSize();
    followTiles();
    followCatalogue();
    followCart();
    followCheckout();

    // Started after the connections, because a QCoro task runs at once up to its first wait and
    // may already cause signals.
    startDetached(loadCatalogThenHeld());
    startDetached(loadTierNames());
    startDetached(loadOffers());
    m_restaurant->start();
    // followRestaurant() has connected shiftChanged by now, so the first shift loaded reaches
    // m_state.shiftId.
    startDetached(m_shift->loadShift());
    m_uploads->start();
}

PosScreen::~PosScreen() = default;

// --- following the shared objects ---

void PosScreen::followCatalogue()
{
    // followCart() passes the same pair, so the row gets the customers and the choice together
    // whichever of the two objects changed.
    m_panel->customerRow()->setCustomers(m_catalog.customers(), m_cart.customer());
    // Held orders wait for a catalogue with products (the first pull's).
    if (m_catalog.loaded() && !m_catalog.loading() && !m_cart.heldRestored())
        startDetached(restoreHeldOrders());
    refreshBody();
}

void PosScreen::followTiles()
{
    // Prepared once for every till screen, off the interface thread.
    std::shared_ptr<const ProductFilter> prepared = m_tiles.prepared();
    // The same pointer again means the same tiles, so a repeated signal does not load the model
    // anew. While nothing is prepared the model keeps what it has.
    if (prepared && prepared != m_shownTiles) {
        m_shownTiles = prepared;
        m_area->model()->setPrepared(std::move(prepared));
    }
}

void PosScreen::followCart()
{
    // Set before the totals and pay buttons read the cart below, so that they follow the current
    // tax setting.
    m_cart.setTaxInclusive(m_scope.settings().settings().taxInclusive);
    const QList<CartLineRef> lines = m_cart.lines();
    // A selection whose line has left the cart is dropped before the model and the keypad see it,
    // together with the half-typed input, which would otherwise stay for the next line.
    if (m_state.selected && !lines.contains(m_state.selected)) {
        m_state.selected = nullptr; // removed, held, swept or cleared
        m_state.buffer.clear();
    }
    OrderLinesModel *model = m_panel->lines();
    model->setLines(lines);
    model->setSelected(m_state.selected);
    m_panel->showEmpty(lines.isEmpty());
    m_panel->totals()->present(m_cart);
    m_panel->customerRow()->setCustomers(m_catalog.customers(), m_cart.customer());
    m_panel->customerRow()->setClearEnabled(!lines.isEmpty());
    m_panel->keypad()->setMode(m_state.mode);
    m_panel->keypad()->setLineSelected(m_state.selected != nullptr);

    // One product may be on several lines: 1.5 and 2 make 3.5 for its tile. The sums are rounded
    // afterwards, as adding binary fractions such as 0.1 and 0.2 leaves a small error.
    QHash<QString, double> quantities;
    for (const CartLineRef &line : lines)
        quantities[line->product.id] += line->quantity;
    for (double &q : quantities)
        q = roundQty(q);
    m_area->model()->setQuantities(std::move(quantities));
    refreshTier();
    // The count is of lines, not pieces: one line with a quantity of 5 gives 1.
    m_mobileBar->setState(m_state.mobileTab, int(lines.size()), m_cart.total());
    refreshPayButtons();
    refreshBar();
}

// Without a hardware profile the default tile size applies. refreshBar() uses the same fallback,
// so the bar and the tiles agree.
void PosScreen::followTileSize()
{
    const std::optional<devices::HardwareProfile> &profile = m_scope.hardware().profile();
    m_area->setTileSize(
        tileSizeOf(profile ? profile->posTileSize : devices::HardwareProfile::defaults().posTileSize));
    refreshBar();
}

// Follows the cart's customer: no customer, or one without a pricing category, clears the tier. A
// category not found in tierNames is passed on without a name rather than held back.
void PosScreen::refreshTier()
{
    const std::optional<Customer> &customer = m_cart.customer();
    const std::optional<QString> tier = customer ? customer->pricingCategoryId : std::nullopt;
    std::optional<QString> name;
    if (tier && m_state.tierNames.contains(*tier))
        name = m_state.tierNames.value(*tier);
    m_area->setTier(tier, name);
}

// Rewrites the empty page's text from the state of the pull. The label is found by its object
// name, so that name must stay the same in EmptyState; without the label or a sync service the
// text is left alone.
void PosScreen::showCatalogueDownload()
{
    auto *message = m_emptyPage->findChild<QLabel *>(QStringLiteral("emptyStateMessage"));
    const SyncService *sync = m_scope.syncServiceIfAny();
    if (!message || !sync)
        return;
    switch (sync->pullState()) {
    case SyncService::PullState::running:
        message->setText(tr("The product catalog is downloading. The till opens as soon as it is in."));
        break;
    case SyncService::PullState::failed:
        message->setText(tr("The product catalog could not be downloaded:\n%1\nIt is tried again shortly.")
                             .arg(ui::userMessage(sync->pullError())));
        break;
    // Back to the text the page was built with, which clears a message about an earlier pull.
    case SyncService::PullState::none:
    case SyncService::PullState::landed:
        message->setText(
            tr("Connect to the network at least once to download the product catalog for offline use."));
        break;
    }
}

// Builds the whole state afresh on each call, so callers need not say what changed, and a field
// left out here falls back to its default.
void PosScreen::refreshBar()
{
    const BusinessSettings &business = m_scope.settings().settings();
    const std::optional<devices::HardwareProfile> &profile = m_scope.hardware().profile();
    TillBar::State s;
    s.wide = width() >= SellingLayout::breakpoint;
    s.mayComplete = m_scope.session().canCompleteOrders();
    s.restaurant = business.isRestaurant() || business.isHotel();
    s.selfService = business.selfServiceEnabled;
    s.serviceType = m_state.serviceType;
    s.tableName = m_state.tableName;
    if (const SyncService *sync = m_scope.syncServiceIfAny()) {
        s.online = sync->online();
        // The sync service's count is used when it is at least 1: 3 there and 2 in m_uploads show
        // 3, while 0 there and 2 in m_uploads show 2.
        s.waitingUploads = sync->pending() >= 1 ? sync->pending() : m_uploads->pending();
    } else {
        s.waitingUploads = m_uploads->pending();
    }
    s.failedUploads = m_uploads->parked();
    s.failedReason = m_uploads->parkedReason();
    s.uploading = m_uploads->uploading();
    s.waitingOrders = m_state.waitingOrders;
    s.heldOrders = int(m_cart.held().size());
    // Reported as no lines during a checkout, whatever the cart holds; refreshPayButtons() does
    // the same.
    s.hasLines = !m_cart.isEmpty() && !checkingOut();
    s.sendingToKitchen = m_restaurant->isSending();
    s.checkingOut = checkingOut();
    s.tileSize = profile ? profile->posTileSize : devices::HardwareProfile::defaults().posTileSize;
    m_bar->setState(s);
}

// An empty code index stands for no products: it gives the spinner while loading and the empty
// page otherwise. A filled one leads to the tables or the selling page.
void PosScreen::refreshBody()
{
    QWidget *page = m_emptyPage;
    // A catalogue read again (each time the till opens) leaves the one there is on show.
    if (m_catalog.loading() && m_catalog.codeIndex().isEmpty()) {
        page = m_loadingPage;
    } else if (!m_catalog.codeIndex().isEmpty()) {
        // For dine-in the table board shows until there is a table or an open order; other service
        // types go straight to selling.
        page = restaurantDineIn() && !m_state.tableId && !m_state.openOrderId
                   ? static_cast<QWidget *>(m_tablesPage)
                   : m_selling;
        // The tiles hold no products yet while the catalogue's are prepared: the spinner stays.
        const ProductTileModel *tiles = m_area->model();
        if (page == m_selling && tiles->filter().catalogue().isEmpty() &&
            (tiles->preparing() || m_tiles.preparing() || !tiles->hasCatalogue()))
            page = m_loadingPage;
    }
    // Compared before the page is switched, since afterwards the current page is already the new
    // one.
    const bool toSelling = page == m_selling && m_pages->currentWidget() != m_selling;
    m_pages->setCurrentWidget(page);
    // Back to selling with the focus nowhere in the till: the search box takes it.
    if (toSelling && isVisible() && (!focusWidget() || !focusWidget()->isVisible()))
        m_area->searchBox()->setFocus(Qt::OtherFocusReason);
}

// The table name goes along for dine-in only, so a name still in m_state does not appear with
// another service type.
void PosScreen::refreshPayButtons()
{
    const bool dineIn = restaurantDineIn();
    m_panel->payButtons()->setState({.dineIn = dineIn,
                                     .mayPay = mayPay(),
                                     .hasLines = !m_cart.isEmpty() && !checkingOut(),
                                     .total = m_cart.total(),
                                     .tableName = dineIn ? m_state.tableName : QString(),
                                     .sending = m_restaurant->isSending()});
}

bool PosScreen::restaurantDineIn() const
{
    const BusinessSettings &business = m_scope.settings().settings();
    return (business.isRestaurant() || business.isHotel()) && m_state.serviceType == dineInService;
}

// The session's right to complete orders is needed in any case. Dine-in also needs an open order:
// a table without one gives false, while takeaway rests on the right alone.
bool PosScreen::mayPay() const
{
    return m_scope.session().canCompleteOrders() && !(restaurantDineIn() && !m_state.openOrderId);
}

// --- the parts the screen owns ---

devices::ScannerWedge *PosScreen::wedge() const
{
    return m_keys->wedge();
}

void PosScreen::onScan(const QString &code)
{
    m_keys->onScan(code);
}

bool PosScreen::isOnTop() const
{
    return m_keys->isOnTop();
}

void PosScreen::setPaying(bool paying)
{
    m_displays->setPaying(paying);
}

void PosScreen::refreshPending()
{
    m_uploads->refresh();
}

// Called from the constructor once the board, the bar and the panel exist, because TillTables is
// given parts of all three.
void PosScreen::followRestaurant()
{
    m_tables = new TillTables(m_scope, *m_restaurant, m_tablesPage, m_bar, m_panel->payButtons(), this);
    connect(m_tables, &TillTables::takeAwayRequested, this,
            [this] { chooseServiceType(QStringLiteral("TAKEAWAY")); });
    RestaurantTill *r = m_restaurant;
    // The selected line and typed input may belong to the table or order shown before, so they are
    // dropped. The page may change as well, since refreshBody() reads tableId and openOrderId.
    connect(r, &RestaurantTill::stateChanged, this, [this] {
        m_state.selected = nullptr;
        m_state.buffer.clear();
        refreshBar();
        refreshBody();
        refreshPayButtons();
    });
    connect(r, &RestaurantTill::waitingChanged, this, &PosScreen::refreshBar);
    connect(r, &RestaurantTill::sendingChanged, this, [this] {
        refreshBar();
        refreshPayButtons();
    });
    // The open shift goes with every sale.
    connect(m_shift, &TillShift::shiftChanged, this, [this] { m_state.shiftId = m_shift->shiftId(); });
}

// --- size and focus ---

void PosScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= SellingLayout::breakpoint;
    // Dragging the window edge sends many resize events; the bar is redone only when the width
    // crosses the breakpoint.
    if (wide != m_bar->state().wide)
        refreshBar();
}

void PosScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first show puts the focus in the search box; later ones leave it where it was.
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_area->searchBox()->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace tandivo::pos
