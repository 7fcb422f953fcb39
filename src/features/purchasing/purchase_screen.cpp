/*
 * Hosts the purchasing sections in one stack of pages and keeps the lists they share. load() reads
 * everything into m_lists and hands each page its part; showSection() switches page, segment and
 * stage toggle together and is the one place where m_section changes after construction. The pages
 * report back through signals, which mostly end in a new load() or a change of section. Loads are
 * numbered so that only the latest fills the pages, and m_loading holds back the order sheet and
 * the order list until it has. Coroutines that use the screen after a dialog check a QPointer
 * first, because it can close while they wait.
 */
#include "features/purchasing/purchase_screen.h"

#include "features/purchasing/goods_receipt/receipt_form.h"
#include "features/purchasing/orders/purchase_order_sheet.h"
#include "features/purchasing/orders/purchase_orders_list.h"
#include "features/purchasing/received/purchase_output.h"
#include "features/purchasing/received/purchase_return_dialog.h"
#include "features/purchasing/received/purchase_view_dialog.h"
#include "features/purchasing/received/received_page.h"
#include "features/purchasing/shipments/shipment_detail_screen.h"
#include "features/purchasing/shipments/shipment_dialogs.h"
#include "features/purchasing/shipments/shipments_page.h"
#include "features/purchasing/suppliers/pay_supplier_page.h"
#include "features/purchasing/suppliers/supplier_dialog.h"
#include "features/purchasing/suppliers/suppliers_page.h"

#include "core/async.h"
#include "core/off_thread.h"
#include "core/outcome.h"
#include "services/catalog/catalog_provider.h"
#include "services/purchasing/posting_refresh.h"
#include "services/scope/app_scope.h"
#include "services/session/session.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/snack_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/guarded.h"
#include "shared/ui/load_stack.h"
#include "shared/ui/notice.h"
#include "shared/ui/segmented_control.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace tandivo::purchasing {

namespace {

// A coroutine of its own, not a lambda: its frame keeps what it needs.
QCoro::Task<bool> catalogueHasProducts(catalog::CatalogProvider *provider)
{
    // The screen may be gone, and the scope with it, before the load ends.
    QPointer<catalog::CatalogProvider> catalogue(provider);
    // The provider can be destroyed during this wait; the QPointer is then null and the answer is
    // false.
    co_await catalogue->ensureLoaded();
    co_return catalogue && catalogue->hasProducts();
}

// A segment carries its section number as text and the chosen handler turns it back with toInt(),
// so section 3 travels as "3".
QString sectionValue(int section)
{
    return QString::number(section);
}

} // namespace

// Opens on the new order when suggestions were asked for, otherwise on receiving goods. The
// content has to be built before applySettings() and showSection(), as both work on its controls.
PurchaseScreen::PurchaseScreen(AppScope &scope, bool suggestOnOpen, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_suggestOnOpen(suggestOnOpen), m_suggestPending(suggestOnOpen),
      m_section(suggestOnOpen ? newOrder : receive),
      m_body(new ui::LoadStack({QStringLiteral("loading"), QStringLiteral("loadError")}, this))
{
    setObjectName(QStringLiteral("purchaseScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(tr("Purchases"), this);
    bar->addBackButton();
    QToolButton *pay = bar->addTextAction(Glyph::payments, QStringLiteral("paySupplier"), tr("Pay Supplier"));
    connect(pay, &QToolButton::clicked, this, [this] { showSection(paySupplier); });
    column->addWidget(bar);
    column->addWidget(m_body, 1);

    connect(m_body, &ui::LoadStack::retryRequested, this, [this] { startDetached(load()); });
    m_content = buildContent();
    m_body->addWidget(m_content);

    // Escape leaves (the receipt asks first when it holds a delivery).
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Escape to the time when the focus is inside this screen.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        // While the form is busy Escape does nothing, so the screen is not left in the middle of
        // its work.
        if (Navigator *nav = Navigator::of(this); nav && !m_form->isBusy())
            nav->pop();
    });

    connect(&m_scope.settings(), &SettingsProvider::changed, this, &PurchaseScreen::applySettings);
    applySettings();
    showSection(m_section);
    startDetached(load());
}

PurchaseScreen::~PurchaseScreen()
{
    // The sections go first, each letting its own long lists go off the
    // interface thread (what they say meanwhile must not reach the screen);
    // then the screen holds the last copy of the shop's lists and lets it go
    // off it too.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    // Deleted by hand because the QWidget destructor would remove the children only after this
    // class's own members, m_lists among them, were gone.
    delete m_content;
    // The exchange leaves an empty value behind, so the member's own destruction has no long list
    // left to free on this thread.
    releaseOffThread(std::exchange(m_lists, {}));
}

// Creates the pages and wires their signals. The lists reach them later, from load(); until then
// they are empty.
QWidget *PurchaseScreen::buildContent()
{
    auto *content = new QWidget(this);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    m_strip = new ui::Notice(ui::Tone::warning, QStringLiteral("partialStrip"), content);
    m_strip->setGlyph(Glyph::warningAmber);
    QPushButton *retry = ui::button(ui::ButtonRole::text, QStringLiteral("retryPartial"), tr("Retry"), m_strip);
    connect(retry, &QPushButton::clicked, this, [this] { startDetached(load()); });
    m_strip->layout()->addWidget(retry);
    column->addWidget(m_strip);

    m_sections = new ui::SegmentedControl(QStringLiteral("sections"), content);
    m_sections->addSegment(sectionValue(newOrder), tr("Orders"));
    m_sections->addSegment(sectionValue(receive), tr("Goods In"));
    m_sections->addSegment(sectionValue(shipments), tr("Shipments"));
    m_sections->addSegment(sectionValue(suppliers), tr("Suppliers"));
    connect(m_sections, &ui::SegmentedControl::chosen, this, [this](const QString &v) { showSection(v.toInt()); });
    column->addWidget(m_sections, 0, Qt::AlignLeft);

    m_goodsInStage = new ui::StageToggle(QStringLiteral("goodsIn"), {tr("Receive goods"), tr("Received")}, content);
    // A toggle knows only stages 0 and 1, so each handler maps them to a pair of sections;
    // showSection() does the reverse when it sets the stage.
    connect(m_goodsInStage, &ui::StageToggle::stageChosen, this,
            [this](int s) { showSection(s == 0 ? receive : received); });
    m_ordersStage = new ui::StageToggle(QStringLiteral("orders"), {tr("New order"), tr("On order")}, content);
    connect(m_ordersStage, &ui::StageToggle::stageChosen, this,
            [this](int s) { showSection(s == 0 ? newOrder : onOrder); });
    column->addWidget(m_goodsInStage, 0, Qt::AlignLeft);
    column->addWidget(m_ordersStage, 0, Qt::AlignLeft);

    // showSection() passes the section number straight to setCurrentIndex(), so a page added in
    // another place would show up under the wrong section.
    m_pages = new QStackedWidget(content);
    // One page a section, in the order of the section numbers.
    m_receiveStack = new QStackedWidget(m_pages);
    // Index 0 is this placeholder and index 1 the form; load() chooses between them by whether the
    // catalogue has products.
    m_receiveStack->addWidget(placeholder(QStringLiteral("noProducts"), tr("No products"),
                                          tr("Add products before receiving stock.")));
    // The form is taller than a 1366x768 window: it scrolls itself above its
    // totals and button, and the window keeps its size.
    m_form = new ReceiptForm(m_scope, m_receiveStack);
    m_receiveStack->addWidget(m_form);
    connect(m_form, &ReceiptForm::posted, this, [this] {
        showSection(received);
        startDetached(load());
    });
    m_pages->addWidget(m_receiveStack);
    connect(m_form, &ReceiptForm::correctionCancelled, this, [this] { showSection(received); });
    // A supplier made inside the form is merged into the shared list and shown on the other pages
    // without a full load.
    connect(m_form, &ReceiptForm::supplierAdded, this, [this](const Supplier &made) {
        m_lists.suppliers = withSaved(m_lists.suppliers, made);
        showSuppliers();
    });
    m_receivedPage = new ReceivedPage(m_scope, m_pages);
    connect(m_receivedPage, &ReceivedPage::reloadRequested, this, [this] { startDetached(load()); });
    connect(m_receivedPage, &ReceivedPage::openRequested, this,
            [this](PurchaseRecord r) { startDetached(openPurchase(std::move(r))); });
    m_pages->addWidget(m_receivedPage);
    m_payPage = new PaySupplierPage(m_scope, m_pages);
    connect(m_payPage, &PaySupplierPage::paid, this, [this] { startDetached(load()); });
    m_pages->addWidget(m_payPage);
    m_suppliersPage = new SuppliersPage(m_pages);
    connect(m_suppliersPage, &SuppliersPage::editRequested, this,
            [this](std::optional<Supplier> s) { startDetached(addSupplier(std::move(s))); });
    m_pages->addWidget(m_suppliersPage);
    m_shipmentsPage = new ShipmentsPage(m_pages);
    connect(m_shipmentsPage, &ShipmentsPage::openRequested, this, [this](const QString &id) { openShipment(id); });
    connect(m_shipmentsPage, &ShipmentsPage::createRequested, this, [this] { startDetached(createShipment()); });
    connect(m_shipmentsPage, &ShipmentsPage::reloadRequested, this, [this] { startDetached(load()); });
    m_pages->addWidget(m_shipmentsPage);
    // Stays empty until makeOrderSheet() puts a sheet into it, and keeps its place in the stack
    // while sheets come and go.
    m_sheetHolder = new QWidget(m_pages);
    m_sheetHolder->setObjectName(QStringLiteral("newOrderPage"));
    (new QVBoxLayout(m_sheetHolder))->setContentsMargins(0, 0, 0, 0);
    m_pages->addWidget(m_sheetHolder);
    m_ordersList = new PurchaseOrdersList(m_scope, m_pages);
    connect(m_ordersList, &PurchaseOrdersList::changed, this, [this] { startDetached(afterOrderChange()); });
    connect(m_ordersList, &PurchaseOrdersList::receiveRequested, this, [this](const PurchaseOrder &order) {
        // The form can turn the order down; the section then stays as it is.
        if (m_form->fillFromOrder(order))
            showSection(receive);
    });
    m_pages->addWidget(m_ordersList);
    connect(m_form, &ReceiptForm::orderTaken, this, [this] { showSection(receive); });
    column->addWidget(m_pages, 1);
    return content;
}

// The page has no parent yet; the stack it is added to takes it over.
QWidget *PurchaseScreen::placeholder(const QString &name, const QString &title, const QString &text)
{
    auto *page = new EmptyState(Glyph::inventory, title, text);
    page->setObjectName(name);
    return page;
}

// Runs at construction and on each settings change. If shipments are switched off while that
// section is open, the user is moved to Goods In, as its segment is no longer shown.
void PurchaseScreen::applySettings()
{
    const bool shipmentsOn = m_scope.settings().settings().shipmentsEnabled;
    m_sections->setSegmentShown(sectionValue(shipments), shipmentsOn);
    if (!shipmentsOn && m_section == shipments)
        showSection(receive);
}

// Replaces the order sheet with one built from the current lists, unless a load is running or the
// present sheet holds work. During a load it can simply return, since load() calls it again at the
// end when the new order section is open.
void PurchaseScreen::makeOrderSheet()
{
    // A sheet with lines, or with orders placed or tried from it, stays: a new
    // one would forget what it charged and the keys its retries must reuse.
    if (m_loading || (m_sheet && m_sheet->holdsWork()))
        return;
    // Null on the first call, where delete does nothing.
    delete m_sheet;
    // The stock screen's "Order these" asks for suggestions once per opening,
    // not again with every sheet made after a reload.
    const bool suggest = m_suggestPending;
    m_suggestPending = false;
    m_sheet = new PurchaseOrderSheet(m_scope, m_scope.shared<catalog::CatalogProvider>().products(), m_lists.suppliers,
                                     m_lists.branches, suggest, m_sheetHolder);
    // The order matters: load() runs up to its first wait at once and sets m_loading, so
    // showSection() does not start a read of the order list. The end of load() finds onOrder as
    // the section and starts it, which gives one read instead of two.
    connect(m_sheet, &PurchaseOrderSheet::placed, this, [this] {
        startDetached(load());
        showSection(onOrder);
    });
    // The scroll area is made once and used again for later sheets.
    auto *scroll = m_sheetHolder->findChild<QScrollArea *>();
    if (!scroll) {
        scroll = new QScrollArea(m_sheetHolder);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        m_sheetHolder->layout()->addWidget(scroll);
    }
    // Moves the sheet from the holder into the scroll area, which owns it from here on.
    scroll->setWidget(m_sheet);
}

// Every change of section goes through here, from segments and toggles as well as from page
// signals. A request for shipments while they are switched off lands on Goods In.
void PurchaseScreen::showSection(int section)
{
    if (section == shipments && !m_scope.settings().settings().shipmentsEnabled)
        section = receive;
    // Worked out before m_section is overwritten. Choosing Orders again while its sheet is open
    // keeps that sheet; coming from another section, or having no sheet yet, asks for a new one.
    const bool entering = section != m_section || !m_sheet;
    m_section = section;
    if (section == newOrder && entering)
        makeOrderSheet();
    // Skipped during a load, which reads the order list itself when it finishes on this section.
    if (section == onOrder && !m_loading) {
        m_ordersList->setLists(m_scope.shared<catalog::CatalogProvider>().products(), m_lists.suppliers);
        startDetached(m_ordersList->load());
    }
    m_pages->setCurrentIndex(section);
    // Received shows under Goods In, On order under Orders; Pay Supplier under none.
    const int segment = section == received ? receive : section == onOrder ? newOrder : section;
    // An empty value matches no segment, so none is marked for Pay Supplier.
    if (section == paySupplier)
        m_sections->setValue(QString());
    else
        m_sections->setValue(sectionValue(segment));
    m_goodsInStage->setVisible(section == receive || section == received);
    m_goodsInStage->setStage(section == received ? 1 : 0);
    m_ordersStage->setVisible(section == newOrder || section == onOrder);
    m_ordersStage->setStage(section == onOrder ? 1 : 0);
}

// Reads the lists in one go, then fills the pages from them. It can be called at any time, also
// while another load runs: the older one finds its number out of date and leaves without touching
// anything.
QCoro::Task<> PurchaseScreen::load()
{
    QPointer<PurchaseScreen> self(this);
    const int number = m_loads.next();
    m_shipmentReads.dropAll(); // this load brings the shipments too
    m_loading = true;
    m_body->showLoading();
    // The branch is copied before the wait, so the result belongs to the session as it was when
    // the load began.
    std::optional<QString> sessionBranch = m_scope.session().branchId();
    catalog::CatalogProvider *catalogue = &m_scope.shared<catalog::CatalogProvider>();
    std::function<QCoro::Task<bool>()> loadProducts = [catalogue] { return catalogueHasProducts(catalogue); };
    QCoro::Task<PurchasingLists> reading = readPurchasingLists(m_scope.api(), std::move(loadProducts));
    PurchasingLists lists = co_await std::move(reading);
    // self is tested first, because m_loads is gone with the screen. m_loading stays true after a
    // newer load began, since that one clears it.
    if (!self || !m_loads.isCurrent(number))
        co_return; // closed, or a newer load is under way
    m_lists = std::move(lists);
    // Must be cleared before the sheet or the order list is started below: makeOrderSheet()
    // returns at once while it is true.
    m_loading = false;
    // With an error for the whole load the pages keep what they last received, behind the failure
    // page and its retry.
    if (m_lists.loadError) {
        m_body->showFailure(tr("Could not load"), *m_lists.loadError);
        co_return;
    }
    // A partial failure still fills the screen; the strip above names the first part that failed
    // and hides again after a load without one.
    m_strip->setVisible(m_lists.firstFailure.has_value());
    if (m_lists.firstFailure)
        m_strip->setText(tr("Some of this screen did not load: %1").arg(*m_lists.firstFailure));
    std::optional<QString> firstBranch = sessionBranch;
    // Without a branch in the session the first one listed is proposed; with no branches at all
    // the value stays empty.
    if (!firstBranch && !m_lists.branches.isEmpty())
        firstBranch = m_lists.branches.first().id;
    m_form->setLists(m_lists.suppliers, m_lists.branches, firstBranch);
    m_form->setProducts(catalogue->products());
    m_form->setPricingCategories(m_lists.pricingCategories);
    showSuppliers();
    // Handed over, not copied: a copy of twenty thousand records holds the
    // interface thread longer than a frame; the stage reads them off it.
    m_receivedPage->setPurchases(std::exchange(m_lists.purchases, {}), m_lists.purchasesError);
    m_shipmentsPage->setShipments(m_lists.shipments, m_lists.branches,
                                  m_scope.settings().settings().currency);
    m_receiveStack->setCurrentIndex(catalogue->hasProducts() ? 1 : 0);
    m_body->setCurrentWidget(m_content);
    // Shown again after every load: the sheet is made anew with the lists.
    if (m_section == newOrder)
        makeOrderSheet();
    else if (m_section == onOrder) {
        m_ordersList->setLists(catalogue->products(), m_lists.suppliers);
        startDetached(m_ordersList->load());
    }
}

// A lighter answer than load() to a paid, edited, cancelled or tracked order: it selects the pay
// page's supplier again, if it has one, and reads only the shipments.
QCoro::Task<> PurchaseScreen::afterOrderChange()
{
    if (m_payPage->supplierId())
        startDetached(m_payPage->selectSupplier(m_payPage->supplierId()));
    // The newest read wins: of two quick changes only the second one's shipments are shown, and
    // load() drops a read still under way.
    const int read = m_shipmentReads.next();
    QCoro::Task<QList<Shipment>> reading = readShipments(m_scope.api());
    std::optional<QList<Shipment>> got = co_await ui::guarded(this, std::move(reading), ui::OnFailure::silent());
    // A load begun meanwhile brings its own; a failure keeps what is shown.
    if (!got || !m_shipmentReads.isCurrent(read))
        co_return;
    m_lists.shipments = std::move(*got);
    m_shipmentsPage->setShipments(m_lists.shipments, m_lists.branches,
                                  m_scope.settings().settings().currency);
}

// Does nothing when the screen is not inside a navigator.
void PurchaseScreen::openShipment(const QString &id)
{
    Navigator *nav = Navigator::of(this);
    if (!nav)
        return;
    auto *screen = new ShipmentDetailScreen(m_scope, id, m_scope.shared<catalog::CatalogProvider>().products(),
                                            m_lists.suppliers);
    // Back here: the lists again, without waiting.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(nav, &Navigator::pageChanged, this, [this, once](QWidget *page) {
        // Other page changes, such as the push of the shipment itself, are ignored; only the
        // return to this screen reloads, and only once.
        if (page != this)
            return;
        disconnect(*once);
        startDetached(load());
    });
    nav->push(screen);
}

// Offers the branch now chosen in the receipt form, and opens the new shipment after the dialog
// has made it.
QCoro::Task<> PurchaseScreen::createShipment()
{
    QPointer<PurchaseScreen> self(this);
    // The branch goods are received into, as the receipt form holds it.
    std::optional<QString> branch;
    // The combo box is found by its object name, so renaming it in the form would silently leave
    // the branch empty here. An index of -1, with nothing chosen, does the same.
    if (const auto *chosen = m_form->findChild<QComboBox *>(QStringLiteral("branch"));
        chosen && chosen->currentIndex() >= 0)
        branch = chosen->currentData().toString();
    auto *dialog = new NewShipmentDialog(this, m_scope, m_lists.branches, branch);
    std::function<QString(const NewShipmentDialog &)> answerOf = &NewShipmentDialog::createdId;
    const std::optional<QString> id = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !id || id->isEmpty())
        co_return;
    QCoro::Task<> loading = load();
    // Waits so that the shipment normally opens with fresh lists. If a newer load takes over, this
    // one returns early and the shipment is opened all the same.
    co_await std::move(loading);
    if (self)
        openShipment(*id);
}

// The receipt form is not among the pages served here; it gets the suppliers through its own
// setLists().
void PurchaseScreen::showSuppliers()
{
    m_suppliersPage->setSuppliers(m_lists.suppliers);
    m_payPage->setSuppliers(m_lists.suppliers);
}

// Adds a supplier when existing is empty and edits it otherwise. The saved record goes into the
// shared list, so no full load is needed.
QCoro::Task<> PurchaseScreen::addSupplier(std::optional<Supplier> existing)
{
    QPointer<PurchaseScreen> self(this);
    // Noted before existing is moved into the question, where it could no longer be asked.
    const bool created = !existing;
    QCoro::Task<std::optional<Supplier>> asking = askSupplier(this, m_scope, std::move(existing));
    const std::optional<Supplier> saved = co_await std::move(asking);
    if (!self || !saved)
        co_return;
    m_lists.suppliers = withSaved(m_lists.suppliers, *saved);
    showSuppliers();
    m_form->setLists(m_lists.suppliers, m_lists.branches, std::nullopt);
    // Only a new supplier is picked in the receipt form; an edit leaves the choice there alone.
    if (created)
        m_form->chooseSupplier(*saved);
}

// Shows one receipt and then carries out what the user chose in the dialog. Paying and returning
// are waited for; a correction loads the receipt into the form and changes section only if the
// form accepts it.
QCoro::Task<> PurchaseScreen::openPurchase(PurchaseRecord record)
{
    QPointer<PurchaseScreen> self(this);
    // A receipt is shown in the currency it was billed in.
    const QString currency = billCurrency(record, m_scope.settings().settings().currency);
    // Both callbacks carry their own copy of the record and check self, because they run later,
    // from the dialog's buttons, and the original is moved away further down.
    auto share = [self, record](QWidget *view) {
        if (self)
            whatsappPurchase(view, self->m_scope, record);
    };
    auto print = [self, record](QWidget *view) {
        if (self)
            startDetached(printPurchase(view, self->m_scope, record));
    };
    auto *view = new PurchaseViewDialog(this, record, currency, m_scope.session().isManagerOrAbove(), share, print);
    std::function<PurchaseViewDialog::Choice(const PurchaseViewDialog &)> answerOf = &PurchaseViewDialog::choice;
    const std::optional<PurchaseViewDialog::Choice> choice = co_await ui::askDialog(view, std::move(answerOf));
    if (!self || !choice)
        co_return;
    switch (*choice) {
    case PurchaseViewDialog::Choice::pay: {
        // record is moved in one branch at most, so each choice still finds it whole.
        QCoro::Task<> paying = m_payPage->payBill(std::move(record));
        co_await std::move(paying);
        break;
    }
    case PurchaseViewDialog::Choice::returnGoods: {
        QCoro::Task<> returning = returnGoods(std::move(record));
        co_await std::move(returning);
        break;
    }
    case PurchaseViewDialog::Choice::correct:
        if (m_form->startCorrection(record))
            showSection(receive);
        break;
    case PurchaseViewDialog::Choice::none:
        break;
    }
}

// Passes the dialog a copy of the record, as its movements and branch are still needed after the
// return is made.
QCoro::Task<> PurchaseScreen::returnGoods(PurchaseRecord record)
{
    QPointer<PurchaseScreen> self(this);
    auto *dialog = new PurchaseReturnDialog(this, m_scope, m_returnKey, record);
    std::function<bool(const PurchaseReturnDialog &)> answerOf = &PurchaseReturnDialog::returned;
    const std::optional<bool> returned = co_await ui::askDialog(dialog, std::move(answerOf));
    if (!self || !returned || !*returned)
        co_return;
    SnackBar::show(window(), tr("Returned to supplier - stock and balance updated."));
    // Gathers the product of each movement so that their figures are refreshed for the record's
    // branch. A product with two movements is listed twice.
    QStringList sentBack;
    for (const PurchaseMovement &m : record.movements)
        sentBack.append(m.productId);
    startRefreshOfPostedProducts(&m_scope.api(), &m_scope.shared<catalog::CatalogProvider>(), std::move(sentBack),
                                 record.branchId);
    // Reloads the screen's own lists; the refresh before it concerns the catalogue's products.
    startDetached(load());
}

} // namespace tandivo::purchasing
