/*
 * Shows a searchable product list or tile grid over four stacked pages: loading, empty, list and
 * failed. A load takes two independent paths: the catalogue snapshot goes to the model as soon as
 * it is held, while categories and tier names arrive from the service and end in
 * referenceSettled(). Snapshots are keyed for search on another thread and swapped in when the
 * keys return. Coroutines hold a QPointer to the widget and test it after a wait, since the screen
 * may have closed. Opening the editor waits for the categories, and a load counter and two flags
 * keep overlapping runs apart.
 */
#include "features/stock/catalogue/product_catalog.h"

#include "features/stock/catalogue/catalog_delegate.h"
#include "features/stock/catalogue/catalog_model.h"
#include "features/stock/catalogue/product_import_setup.h"
#include "features/stock/editor/product_form_screen.h"

#include "core/async.h"
#include "core/json_convert.h"
#include "core/off_thread.h"
#include "data/remote/api_client.h"
#include "data/remote/record_list.h"
#include "platform/finished_or_gone.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/product_pictures.h"
#include "services/products/product_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "services/sync/sync_service.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/navigation/route_registry.h"
#include "shared/snack_bar.h"
#include "shared/spinner.h"
#include "shared/ui/buttons.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/guarded.h"
#include "shared/ui/search_field.h"
#include "shared/ui/segmented_control.h"
#include "shared/ui/theme.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::stock {

namespace {

// What the catalogue reads of the service with each load.
struct Reference
{
    // Kept in m_categories and passed on to the product editor.
    QList<ProductCategory> categories;
    // Tier id to tier name, handed to the model once the load succeeds.
    TierNames tiers;
};

QList<ProductCategory> categoriesIn(const std::optional<boost::json::value> &answer)
{
    return recordList<ProductCategory>(answer, "categories", BadRow::fail);
}

// Builds the id-to-name map from the service's array. No answer gives an empty map, an entry
// without an id is skipped, and one without a name is kept with an empty name.
TierNames tierNamesIn(const std::optional<boost::json::value> &answer)
{
    TierNames out;
    if (!answer)
        return out;
    for (const boost::json::value &item : json::asArray(*answer, "price tiers")) {
        const boost::json::object &o = json::asObject(item, "price tier");
        const boost::json::value *id = json::member(o, "id");
        const boost::json::value *name = json::member(o, "name");
        if (id)
            out.insert(json::textForm(*id), name ? json::textForm(*name) : QString());
    }
    return out;
}

// A free coroutine: nothing of the widget is touched. Both reads run at once.
QCoro::Task<Reference> readReference(ApiClient &api)
{
    // QCoro tasks start when called, so both requests are under way before the first co_await
    // below. Awaiting each call directly would make the second wait for the first.
    QCoro::Task<std::optional<boost::json::value>> categories =
        api.get(QStringLiteral("/product-categories"));
    QCoro::Task<std::optional<boost::json::value>> tiers = api.get(QStringLiteral("/pricing-categories"));
    Reference out;
    out.categories = categoriesIn(co_await std::move(categories));
    out.tiers = tierNamesIn(co_await std::move(tiers));
    co_return out;
}

// A modal wait that only the end of its work closes.
class FetchingDialog : public ui::DialogFrame
{
public:
    // Callers clear the busy state before they close it, and hold it through a QPointer because it
    // is a child of the catalogue and dies with it.
    explicit FetchingDialog(QWidget *parent)
        : DialogFrame(parent, {.objectName = QStringLiteral("fetchingProduct"),
                               .title = QString(),
                               .width = ui::DialogWidth::narrow})
    {
        body()->addWidget(new Spinner(36, this), 0, Qt::AlignCenter);
        setBusy(true);
    }
};

} // namespace

// The restaurant setting is read once, here, and fixes the wording, the side switch and the filter
// for the widget's lifetime. The search field, toggle and view are made without a parent; the
// layouts and stack in buildBody() adopt them.
ProductCatalog::ProductCatalog(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_restaurant(scope.settings().settings().isRestaurant()),
      m_model(new CatalogModel(this)),
      m_delegate(new CatalogDelegate(&scope.shared<catalog::ProductPictures>(), this)),
      m_states(new QStackedWidget(this)), m_loading(new QWidget),
      m_search(new ui::SearchField(QStringLiteral("catalogSearch"))), m_viewToggle(new QToolButton),
      m_view(new QListView), m_add(nullptr)
{
    setObjectName(QStringLiteral("productCatalog"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_states);

    m_loading->setObjectName(QStringLiteral("catalogLoading"));
    auto *spin = new QVBoxLayout(m_loading);
    spin->addStretch(1);
    spin->addWidget(new Spinner(36, m_loading), 0, Qt::AlignCenter);
    spin->addStretch(1);
    // Added first, so the stack shows the spinner until something else is made current.
    m_states->addWidget(m_loading);

    m_empty = new QWidget;
    m_empty->setObjectName(QStringLiteral("catalogEmpty"));
    auto *emptyColumn = new QVBoxLayout(m_empty);
    emptyColumn->addStretch(1);
    // Both actions pass false for asIngredient, so the form opens for a meal or product whatever
    // the side switch says.
    emptyColumn->addWidget(
        m_restaurant
            ? new EmptyState(Glyph::restaurantMenu, tr("Nothing on the menu yet"),
                             tr("Add a meal to sell, or an ingredient to track in the kitchen."),
                             tr("Add Meal"), [this] { startDetached(openForm(std::nullopt, false)); })
            : new EmptyState(Glyph::inventory, tr("No products yet"),
                             tr("Add your first product, or bring your whole list in from a "
                                "spreadsheet."),
                             tr("Add Product"), [this] { startDetached(openForm(std::nullopt, false)); }));
    QPushButton *emptyUpload = ui::button(ui::ButtonRole::outlined, QStringLiteral("emptyBulkUpload"),
                                          tr("Bulk upload from a spreadsheet"), m_empty, Glyph::fileUpload);
    connect(emptyUpload, &QPushButton::clicked, this, [this] { startDetached(bulkUpload()); });
    emptyColumn->addWidget(emptyUpload, 0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_states->addWidget(m_empty);

    m_body = buildBody();
    m_states->addWidget(m_body);
    // Products brought in by an upload reach the catalogue with the next pull.
    connect(&scope.syncService(), &SyncService::pullLanded, this, [this] { startDetached(load()); });
    // The catalogue reloaded or changed: its new snapshot replaces the one
    // shown (holding the old one would keep a second catalogue).
    catalog::CatalogProvider *catalogue = &scope.shared<catalog::CatalogProvider>();
    // Reacts only while the list or the empty page is up. On the loading and failed pages load()
    // decides what is shown next, so a change signal can't replace an error or cut a first load
    // short.
    connect(catalogue, &catalog::CatalogProvider::changed, this, [this, catalogue] {
        const bool listed = m_states->currentWidget() == m_body || m_states->currentWidget() == m_empty;
        if (listed && catalogue->loaded() && !catalogue->loading())
            showProducts();
    });
    // Must come last: the coroutine runs at once up to its first real wait, and with a catalogue
    // already held it reaches showProducts() before this constructor returns. The pages it
    // switches between have to exist by then.
    startDetached(load());
}

QWidget *ProductCatalog::buildBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("catalogBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    // Outside restaurants m_side stays null, which onIngredientSide() reads as "not ingredients".
    if (m_restaurant) {
        m_side = new ui::SegmentedControl(QStringLiteral("menuSide"), body);
        m_side->addSegment(QStringLiteral("meals"), tr("Meals"));
        m_side->addSegment(QStringLiteral("ingredients"), tr("Ingredients"));
        m_side->setValue(QStringLiteral("meals"));
        connect(m_side, &ui::SegmentedControl::chosen, this, [this] {
            applyFilter();
            m_add->setToolTip(onIngredientSide() ? tr("New ingredient") : tr("New meal"));
        });
        column->addWidget(m_side, 0, Qt::AlignLeft);
    }

    auto *row = new QHBoxLayout;
    m_search->setPlaceholderText(tr("Search name, SKU or barcode"));
    m_search->setClearButtonEnabled(true);
    connect(m_search, &QLineEdit::textChanged, this, &ProductCatalog::applyFilter);
    row->addWidget(m_search, 1);
    m_viewToggle->setObjectName(QStringLiteral("viewToggle"));
    connect(m_viewToggle, &QToolButton::clicked, this, [this] { setGrid(!m_grid); });
    row->addWidget(m_viewToggle);
    QPushButton *upload = ui::button(ui::ButtonRole::outlined, QStringLiteral("bulkUpload"),
                                     tr("Bulk upload"), body, Glyph::fileUpload);
    connect(upload, &QPushButton::clicked, this, [this] { startDetached(bulkUpload()); });
    row->addWidget(upload);
    m_add = ui::button(ui::ButtonRole::filled, QStringLiteral("addProduct"), tr("Add"), body, Glyph::add);
    m_add->setToolTip(m_restaurant ? tr("New meal") : tr("New product"));
    // No side is given here, so openForm() takes it from the switch at the time the form is
    // opened.
    connect(m_add, &QPushButton::clicked, this, [this] { startDetached(openForm(std::nullopt)); });
    row->addWidget(m_add);
    column->addLayout(row);

    m_results = new QStackedWidget(body);
    m_view->setObjectName(QStringLiteral("catalogView"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    layOutCatalogRows(*m_view);
    m_view->setMouseTracking(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_view, &QListView::activated, this,
            [this](const QModelIndex &index) { startDetached(openForm(m_model->product(index.row()))); });
    connect(m_view, &QListView::clicked, this,
            [this](const QModelIndex &index) { startDetached(openForm(m_model->product(index.row()))); });
    // Page 0 of m_results is the view and page 1 the "no match" notice; applyFilter() selects them
    // by these numbers, so the order of the two addWidget calls matters.
    m_results->addWidget(m_view);
    auto *noMatches = new EmptyState(Glyph::search, tr("No matching products"));
    noMatches->setObjectName(QStringLiteral("noMatches"));
    m_results->addWidget(noMatches);
    column->addWidget(m_results, 1);

    // A picture that becomes ready repaints the viewport, so rows already on screen pick it up.
    // With the viewport as receiver the connection ends when the view does.
    if (auto *pictures = &m_scope.shared<catalog::ProductPictures>())
        connect(pictures, &catalog::ProductPictures::pictureReady, m_view->viewport(),
                qOverload<>(&QWidget::update));
    // m_grid is already false, but the call is still needed: it gives the view its list layout and
    // the toggle its first icon and tooltip.
    setGrid(false);
    return body;
}

// Switches delegate and view together, since the delegate's drawing and the view's cell size have
// to agree. The toggle shows the mode a click would lead to, not the current one.
void ProductCatalog::setGrid(bool grid)
{
    m_grid = grid;
    m_delegate->setGrid(grid);
    m_view->setViewMode(grid ? QListView::IconMode : QListView::ListMode);
    m_view->setFlow(grid ? QListView::LeftToRight : QListView::TopToBottom);
    m_view->setWrapping(grid);
    m_view->setResizeMode(QListView::Adjust);
    // Icon mode lets items be dragged about by default; static movement keeps the tiles in model
    // order.
    m_view->setMovement(QListView::Static);
    m_view->setSpacing(grid ? 4 : 0);
    // A grid cell is 8 pixels larger than the tile each way. The invalid QSize() for the list
    // turns the fixed grid off, so rows take the delegate's own size.
    m_view->setGridSize(grid ? QSize(CatalogDelegate::tileWidth + 8, CatalogDelegate::tileHeight + 8)
                             : QSize());
    m_view->setContentsMargins(grid ? 8 : 0, grid ? 8 : 0, grid ? 8 : 0, grid ? 8 : 0);
    m_viewToggle->setIcon(icons::icon(grid ? Glyph::receiptLong : Glyph::gridView, 22,
                                      ui::color(ui::ColorRole::onSurfaceVariant)));
    m_viewToggle->setToolTip(grid ? tr("List view") : tr("Grid view"));
    m_view->doItemsLayout();
}

bool ProductCatalog::onIngredientSide() const
{
    return m_side && m_side->value() == QStringLiteral("ingredients");
}

void ProductCatalog::applyFilter()
{
    // No value means no split by side. A restaurant passes true for ingredients and false for
    // meals.
    const std::optional<bool> side = m_restaurant ? std::optional<bool>(onIngredientSide()) : std::nullopt;
    m_model->setFilter(catalogQuery(m_search->text()), side);
    // Until the search keys are in, a search shows an empty list rather than "no match".
    m_results->setCurrentIndex(m_model->rowCount() > 0 || !m_model->searchable() ? 0 : 1);
}

// Each call takes the next number, and after a wait only the newest may change the page. If load 2
// starts while load 1 waits, load 1 finds 1 != 2 and leaves without showing anything or emitting
// referenceSettled(); load 2 does both.
QCoro::Task<> ProductCatalog::load()
{
    QPointer<ProductCatalog> self(this);
    const quint64 number = ++m_loads;
    // Only a retry goes back to the spinner. A reload over a visible list leaves the list in
    // place.
    if (m_states->currentWidget() == m_failed)
        m_states->setCurrentWidget(m_loading);
    std::optional<QString> failure;
    // Failures are kept as text rather than shown at once, because both reads below share this
    // handler and the outcome is judged after both. If both fail, the later text is the one kept.
    auto onFailure = ui::OnFailure::handle([&failure](const ui::Failure &f) {
        failure = ui::prefixed(f, tr("Could not load products: "), ui::Prefix::exceptRefusals);
    });
    // The categories and tier names are asked for at once; the list waits for neither.
    QCoro::Task<Reference> asking = readReference(m_scope.api());
    // Started before the catalogue is waited for, so the two run side by side; its result is
    // collected further down.
    QCoro::Task<std::optional<Reference>> reference = ui::guarded(this, std::move(asking), onFailure);
    // The catalogue the till holds is shown as it is, even while a newer one
    // is read (it comes with changed()); only a first load is waited for.
    catalog::CatalogProvider &catalogue = m_scope.shared<catalog::CatalogProvider>();
    bool held = catalogue.loaded();
    if (!held) {
        QCoro::Task<> loading = catalogue.ensureLoaded();
        held = co_await ui::guarded(this, std::move(loading), onFailure);
        if (!self)
            co_return;
    }
    if (held && number == m_loads)
        showProducts();
    // Awaited even when the catalogue failed, so that referenceSettled() is emitted once the whole
    // load is decided.
    std::optional<Reference> got = co_await std::move(reference);
    if (!self || number != m_loads)
        co_return;
    // Either part failing brings up the failed page, even if the products were already shown
    // above. The signal is emitted here too, or an editor waiting in referenceReady() would stay
    // behind its spinner.
    if (!held || !got) {
        showFailed(failure.value_or(ui::genericFailureText()));
        Q_EMIT referenceSettled();
        co_return;
    }
    m_categories = std::move(got->categories);
    m_model->setTiers(std::move(got->tiers));
    // Set before the signal, because referenceReady() returns this flag when the signal wakes it.
    m_referenceIn = true;
    Q_EMIT referenceSettled();
}

void ProductCatalog::showProducts()
{
    const catalog::ProductList products = m_scope.shared<catalog::CatalogProvider>().products();
    // Work starts only for a snapshot that is neither shown nor already being keyed, so repeated
    // change signals don't key it twice. With 500 searchable products shown and 501 arriving, the
    // 500 stay until the keys are ready. On a first load the model is empty, so the rows go in at
    // once and become searchable later.
    if (!m_model->holds(products) && !(m_keying && m_keying->sharesWith(products))) {
        if (m_model->productCount() > 0 && m_model->searchable())
            m_keying = products;
        else
            m_model->setProducts(products);
        startDetached(keyProducts(products));
    }
    showLoaded();
}

QCoro::Task<> ProductCatalog::keyProducts(catalog::ProductList products)
{
    QPointer<ProductCatalog> self(this);
    // The lambda holds its own copy of the snapshot and touches no widget, so the work can go on
    // after the screen has closed.
    QCoro::Task<CatalogModel::Keys> keying =
        runOffThread([products] { return CatalogModel::keysFor(products); });
    CatalogModel::Keys keys = co_await std::move(keying);
    if (!self)
        co_return;
    // Results are matched by snapshot, not by order of arrival. If B replaced A in m_keying while
    // A was being keyed, A matches neither this test nor the next and its keys are dropped.
    if (m_keying && m_keying->sharesWith(products)) {
        // The new snapshot and its keys replace the shown one in one step.
        m_keying.reset();
        m_model->setProducts(std::move(products), std::move(keys));
    } else if (m_model->holds(products)) {
        // The rows of this snapshot are already on screen, so only the keys are added.
        m_model->setKeys(products, std::move(keys));
    } else {
        co_return; // a newer snapshot came meanwhile
    }
    // A search typed meanwhile is answered now.
    if (m_states->currentWidget() == m_body || m_states->currentWidget() == m_empty)
        showLoaded();
}

void ProductCatalog::showLoaded()
{
    // Tests the product count, not the filtered rows: a search without matches belongs to the list
    // page and its own notice, while this page is for a catalogue with nothing in it.
    if (m_model->productCount() == 0) {
        m_states->setCurrentWidget(m_empty);
        return;
    }
    applyFilter();
    m_states->setCurrentWidget(m_body);
}

void ProductCatalog::showFailed(const QString &text)
{
    // Deleted later rather than at once, because a retry runs from the old page's own button and
    // that handler may still be on the stack.
    if (m_failed)
        m_failed->deleteLater();
    m_failed = new EmptyState(Glyph::errorOutline, tr("Could not load products"), text, tr("Retry"),
                              [this] { startDetached(load()); });
    m_failed->setObjectName(QStringLiteral("catalogFailed"));
    m_states->addWidget(m_failed);
    m_states->setCurrentWidget(m_failed);
}

// Waits for the categories, fetches an existing product afresh, then pushes the editor. Only the
// id of `existing` is used; the form gets the fetched copy, or no product at all for a new one.
QCoro::Task<> ProductCatalog::openForm(std::optional<Product> existing, std::optional<bool> asIngredient)
{
    QPointer<ProductCatalog> self(this);
    // One editor at a time: a click and an activation of the same row are one action.
    if (m_opening)
        co_return;
    // Held across both waits, and cleared on each way out while the widget lives; a new return
    // added here must clear it too, or no editor would open again.
    m_opening = true;
    QCoro::Task<bool> readying = referenceReady();
    const bool ready = co_await std::move(readying);
    if (!self)
        co_return;
    if (!ready) {
        m_opening = false;
        co_return;
    }
    std::optional<Product> fetched;
    if (existing) {
        auto *waiting = new FetchingDialog(this);
        waiting->open();
        QPointer<FetchingDialog> wait(waiting);
        ProductService products(m_scope.api());
        QCoro::Task<std::pair<Product, boost::json::object>> fetching = products.fetch(existing->id);
        std::optional<std::pair<Product, boost::json::object>> got =
            co_await ui::guarded(this, std::move(fetching));
        // The dialog is a child of this widget, so it may be gone after the wait; hence the
        // QPointer and not `waiting`.
        if (wait) {
            wait->setBusy(false);
            wait->close();
            wait->deleteLater();
        }
        if (!self)
            co_return;
        // Cleared before the result is looked at, so a failed fetch leaves the list ready for
        // another try.
        m_opening = false;
        if (!got)
            co_return;
        fetched = std::move(got->first);
    }
    m_opening = false;
    Navigator *nav = Navigator::of(this);
    if (!nav)
        co_return;
    // An explicit choice wins over the switch. On the ingredients side, no value gives true, while
    // the empty page's false stays false; outside restaurants no value gives false.
    const bool ingredient = asIngredient.value_or(m_restaurant && onIngredientSide());
    // The save callback goes through the QPointer, so a save that comes after the catalogue has
    // closed does nothing.
    nav->push(new ProductFormScreen(m_scope, ProductFormArgs{.existing = std::move(fetched),
                                                             .categories = m_categories,
                                                             .asIngredient = ingredient,
                                                             .defaultCanRent = false,
                                                             .onSaved = [self] {
                                                                 if (self)
                                                                     startDetached(self->load());
                                                             }}));
}

// Returns at once when an earlier load has brought the categories in; otherwise it waits for the
// running load to settle. False means the caller must not open the editor.
QCoro::Task<bool> ProductCatalog::referenceReady()
{
    QPointer<ProductCatalog> self(this);
    if (m_referenceIn)
        co_return true;
    auto *waiting = new FetchingDialog(this);
    waiting->open();
    QPointer<FetchingDialog> wait(waiting);
    // The screen may close meanwhile: the wait then ends, touching nothing of it.
    QCoro::Task<bool> settling = platform::emittedOrGone(this, &ProductCatalog::referenceSettled);
    if (!co_await std::move(settling) || !self)
        co_return false;
    if (wait) {
        wait->setBusy(false);
        wait->close();
        wait->deleteLater();
    }
    // The signal also reports a failed load, so the flag is returned and not simply true.
    co_return m_referenceIn;
}

// One upload at a time: m_uploading is held from the tier request until the dialog closes, and is
// also released when there is no dialog to show.
QCoro::Task<> ProductCatalog::bulkUpload()
{
    QPointer<ProductCatalog> self(this);
    if (m_uploading)
        co_return;
    m_uploading = true;
    QStringList tierNames;
    try {
        const std::optional<boost::json::value> answer =
            co_await m_scope.api().get(QStringLiteral("/pricing-categories"));
        // Anything that isn't an object with a non-blank name is passed over. Trimming serves only
        // the blank test; the name is added as it came.
        if (answer && answer->is_array())
            for (const boost::json::value &item : answer->as_array())
                if (const boost::json::object *o = item.if_object())
                    if (const boost::json::value *name = json::member(*o, "name");
                        name && !json::textForm(*name).trimmed().isEmpty())
                        tierNames << json::textForm(*name);
    } catch (...) {
        // Without the tiers the upload goes on without their columns.
    }
    if (!self)
        co_return;
    RouteRegistry &routes = m_scope.shared<RouteRegistry>();
    // Null when no import route is registered or when its page is not a QDialog; either way the
    // upload ends quietly.
    QDialog *dialog =
        routes.hasRoute<ImportDialogRoute>()
            ? qobject_cast<QDialog *>(routes.routePage(m_scope, productImportRoute(this, tierNames)))
            : nullptr;
    if (!dialog) {
        m_uploading = false;
        co_return;
    }
    const std::optional<int> result = co_await ui::showDialog(dialog);
    if (!self)
        co_return;
    m_uploading = false;
    // A dialog that ended without a result gives an empty optional, which also differs from
    // Accepted, so nothing is reported or pulled.
    if (result != QDialog::Accepted)
        co_return;
    SnackBar::show(this, tr("Products imported"), SnackBar::defaultBackground, std::chrono::seconds(4));
    // The load below refreshes categories and tiers straight away; when the pull lands, pullLanded
    // starts another load.
    m_scope.syncService().pullReferenceData(std::nullopt);
    startDetached(load());
}

} // namespace tandivo::stock
