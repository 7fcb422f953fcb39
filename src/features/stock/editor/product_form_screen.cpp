/*
 * Edits one draft of a product through several tabs and saves it. The constructor fills the draft
 * and starts loadReference(), which fetches the lists the tabs need and only then adds the tabs
 * and allows saving. The tabs hold the same draft, so a change in one is seen by the others.
 * save() first settles a code still in the field, then checks the draft, sends it and leaves the
 * page. After each wait the page may be gone, and m_leaving marks a departure that must not ask
 * about unsaved changes.
 */
#include "features/stock/editor/product_form_screen.h"

#include "features/stock/editor/code_taken_dialog.h"
#include "features/stock/editor/component_choices.h"
#include "features/stock/editor/general_tab.h"
#include "features/stock/editor/inventory_tab.h"
#include "features/stock/editor/online_tab.h"
#include "features/stock/editor/package_tab.h"
#include "features/stock/editor/pricing_tab.h"
#include "features/stock/editor/rental_tab.h"

#include "core/async.h"
#include "services/catalog/catalog_provider.h"
#include "services/catalog/product_pictures.h"
#include "services/products/product_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/spinner.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/card.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_answer.h"
#include "shared/ui/form.h"
#include "shared/ui/form_page.h"
#include "shared/ui/guarded.h"
#include "shared/ui/labels.h"
#include "shared/ui/leave_guard.h"
#include "shared/ui/tab_pages.h"

#include <QFrame>
#include <algorithm>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::stock {

namespace {

// Finds the tab that holds a field, by the key of its problem. Line keys are known by their
// prefix, so "bundles.2.qty" leads to pricing; a key found nowhere, such as "name", falls to the
// general tab.
TabKind tabOfField(const QString &key)
{
    static const QHash<QString, TabKind> kinds{
        {QStringLiteral("retail"), TabKind::pricing},      {QStringLiteral("cost"), TabKind::pricing},
        {QStringLiteral("wholesalePrice"), TabKind::pricing}, {QStringLiteral("wholesaleQty"), TabKind::pricing},
        {QStringLiteral("tradePrice"), TabKind::pricing},  {QStringLiteral("tradeQty"), TabKind::pricing},
        {QStringLiteral("minLevel"), TabKind::inventory},  {QStringLiteral("reorder"), TabKind::inventory},
        {QStringLiteral("shelfLife"), TabKind::inventory}, {QStringLiteral("rentalPrice"), TabKind::rental},
        {QStringLiteral("rentalUnits"), TabKind::rental},  {QStringLiteral("weight"), TabKind::online},
        {QStringLiteral("length"), TabKind::online},       {QStringLiteral("width"), TabKind::online},
        {QStringLiteral("height"), TabKind::online}};
    if (key.startsWith(QStringLiteral("bundles.")))
        return TabKind::pricing;
    if (key.startsWith(QStringLiteral("variants.")))
        return TabKind::inventory;
    if (key.startsWith(QStringLiteral("components.")))
        return TabKind::package;
    return kinds.value(key, TabKind::general);
}

// A problem told in the snack bar: a line of a table by its number.
QString problemText(const FieldProblem &problem)
{
    // Only keys of three parts belong to a table line. Rows count from zero in the key and from
    // one for the user: "bundles.0.price" is told as "Bundle price 1".
    const QStringList parts = problem.field.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return problem.message;
    const QString row = QString::number(parts[1].toInt() + 1);
    if (parts[0] == QStringLiteral("bundles"))
        return ProductFormScreen::tr("Bundle price %1: %2").arg(row, problem.message);
    if (parts[0] == QStringLiteral("variants"))
        return ProductFormScreen::tr("Variant %1, price difference: %2").arg(row, problem.message);
    if (parts[0] == QStringLiteral("components"))
        return ProductFormScreen::tr("Component %1, quantity: %2").arg(row, problem.message);
    return problem.message;
}

} // namespace

ProductFormScreen::ProductFormScreen(AppScope &scope, ProductFormArgs args, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_args(std::move(args)),
      m_business(businessKindOf(scope.settings().settings())), m_categories(m_args.categories),
      m_states(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("productFormScreen"));
    m_draft = m_args.existing ? ProductDraft::of(*m_args.existing)
                              : ProductDraft::forNew(m_args.asIngredient, m_args.defaultCanRent);
    // The copy is the state that counts as unchanged. It has to be taken after the draft is
    // filled, or an untouched form would seem edited.
    m_clean = m_draft;
    m_tabList = productTabs(m_business, m_draft.isIngredient);

    const QString kind = kindLabel(m_business, m_draft.isIngredient);
    const ui::FormPageParts page =
        ui::layoutFormPage(this, (m_args.existing ? tr("Edit ") : tr("New ")) + kind, 794);
    m_barSave = page.bar->addAction(Glyph::save, QStringLiteral("save"), tr("Save"));
    connect(m_barSave, &QToolButton::clicked, this, [this] { startDetached(save()); });

    auto *loading = new QWidget;
    loading->setObjectName(QStringLiteral("formLoading"));
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new Spinner(36, loading), 0, Qt::AlignCenter);
    loadingLayout->addStretch(1);
    // The order matters: loadReference() shows the spinner by index 0 and the form by index 1.
    // Error pages are added behind these two, so both indexes hold.
    m_states->addWidget(loading);
    m_states->addWidget(buildReady());
    page.column->addWidget(m_states, 1);

    // Leaving a changed form asks; a save in progress or a replacement does not.
    new ui::LeaveGuard(
        this, [this] { return isDirty() && !m_leaving; },
        [this]() -> QCoro::Task<bool> {
            ui::Question question = ui::Form::leaveQuestion();
            co_return co_await ui::confirm(this, std::move(question));
        });
    // Works only while the focus is within this page. It does nothing during a save, just as
    // Cancel is disabled then.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (Navigator *nav = Navigator::of(this); nav && !m_saving)
            nav->pop();
    });

    // Needs both Save buttons and Cancel to exist, so it comes after buildReady(). Until the
    // reference data is in, m_ready keeps saving disabled.
    updateButtons();
    startDetached(loadReference());
}

QWidget *ProductFormScreen::buildReady()
{
    auto *card = new ui::Card(this, QStringLiteral("formCard"));
    QVBoxLayout *column = card->column();
    column->setSpacing(8);
    m_tabs = new ui::TabPages(QStringLiteral("productTabs"), card);
    column->addWidget(m_tabs, 1);

    auto *line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    auto *foot = new QHBoxLayout;
    m_cancel = ui::button(ui::ButtonRole::text, QStringLiteral("cancel"), tr("Cancel"), card);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (Navigator *nav = Navigator::of(this))
            nav->pop();
    });
    const QString saveLabel =
        m_args.existing ? tr("Save Changes") : tr("Add ") + kindLabel(m_business, m_draft.isIngredient);
    m_saveButton = new ui::BusyButton(QStringLiteral("saveProduct"), saveLabel, card);
    m_saveButton->setBusyLabel(tr("Saving..."));
    m_saveButton->setIcon(icons::icon(Glyph::save, 20, ui::contentColor(ui::ButtonRole::filled)));
    connect(m_saveButton, &QPushButton::clicked, this, [this] { startDetached(save()); });
    foot->addWidget(m_cancel);
    foot->addStretch(1);
    foot->addWidget(m_saveButton);
    column->addLayout(foot);
    return card;
}

// Called by the tab pages through the function given to addTab(). The general tab is returned on
// its own path because it has more signals to connect and is kept in m_general, which other
// methods test for null since that tab may not be built yet.
QWidget *ProductFormScreen::makeTab(const ProductTab &tab)
{
    EditorTab *page = nullptr;
    switch (tab.kind) {
    case TabKind::general: {
        auto *general = new GeneralTab(m_draft, m_categories, m_reference.taxes);
        m_general = general;
        connect(general, &GeneralTab::changed, this, &ProductFormScreen::draftChanged);
        connect(general, &GeneralTab::codeOffered, this, [this](const QString &t) { startDetached(offerCode(t)); });
        connect(general, &GeneralTab::newCategoryWanted, this, [this] { startDetached(addCategory()); });
        connect(general, &GeneralTab::packageChosen, this, [this] { selectTab(TabKind::package); });
        connect(general, &GeneralTab::saveWanted, this, [this] { startDetached(save()); });
        return general;
    }
    case TabKind::pricing:
        page = new PricingTab(m_draft);
        break;
    case TabKind::inventory: {
        auto *inventory = new InventoryTab(m_draft);
        // A code typed but not yet added counts: it becomes the SKU when saved.
        inventory->setBaseCode([this] {
            if (!m_draft.sku().isEmpty() || !m_general)
                return m_draft.sku();
            return m_general->codeField()->text().trimmed();
        });
        page = inventory;
        break;
    }
    case TabKind::online:
        page = new OnlineTab(m_draft, &m_scope.shared<catalog::ProductPictures>());
        break;
    case TabKind::rental:
        page = new RentalTab(m_draft);
        break;
    case TabKind::package: {
        catalog::CatalogProvider &catalogue = m_scope.shared<catalog::CatalogProvider>();
        auto choices = std::make_shared<const ComponentChoices>(catalogue.products(), m_draft.id);
        // A component the catalogue no longer holds still shows by its id.
        auto nameOf = [&catalogue](const QString &id) {
            const Product *p = catalogue.productWithId(id);
            return p ? p->name : id;
        };
        page = new PackageTab(m_draft, m_business, m_reference.stations, std::move(choices), std::move(nameOf));
        break;
    }
    }
    if (!page)
        return new QWidget;
    connect(page, &EditorTab::changed, this, &ProductFormScreen::draftChanged);
    return page;
}

void ProductFormScreen::draftChanged()
{
    updateButtons();
}

// Saving needs the loaded reference data and no save under way. Cancel depends on the save alone,
// so a form still loading can be left.
void ProductFormScreen::updateButtons()
{
    const bool canSave = m_ready && !m_saving;
    m_barSave->setEnabled(canSave);
    m_saveButton->setEnabled(canSave);
    m_cancel->setEnabled(!m_saving);
}

// m_saving has to be set before updateButtons() reads it. It is also what makes save() turn away a
// second call while the first still waits.
void ProductFormScreen::setSaving(bool saving)
{
    m_saving = saving;
    m_saveButton->setBusy(saving);
    m_barSave->setToolTip(saving ? tr("Saving...") : tr("Save"));
    updateButtons();
}

void ProductFormScreen::showFailed(const QString &text)
{
    // An error page from an earlier try may still be in the stack until the event loop deletes it,
    // so the new one is selected by its pointer and not by an index.
    if (m_failed)
        m_failed->deleteLater();
    m_failed = new EmptyState(Glyph::errorOutline, tr("Could not open form"), text, tr("Retry"),
                              [this] { startDetached(loadReference()); });
    m_failed->setObjectName(QStringLiteral("formFailed"));
    m_states->addWidget(m_failed);
    m_states->setCurrentWidget(m_failed);
}

// Fetches what the tabs need and then opens the form; it is also what Retry runs. Failing
// reference data ends in the error page, while a catalogue that fails to load is passed over
// silently and the form opens all the same.
QCoro::Task<> ProductFormScreen::loadReference()
{
    QPointer<ProductFormScreen> self(this);
    m_states->setCurrentIndex(0);
    std::optional<QString> failure;
    auto onFailure = ui::OnFailure::handle([&failure](const ui::Failure &f) {
        failure = ui::prefixed(f, tr("Could not load form: "), ui::Prefix::exceptRefusals);
    });
    // Categories are fetched only if the caller gave none, and stations only for a restaurant.
    QCoro::Task<ProductReference> loading = loadProductReference(
        m_scope.api(), {.categories = m_categories.isEmpty(), .stations = m_business == BusinessKind::restaurant});
    std::optional<ProductReference> ref = co_await ui::guarded(this, std::move(loading), std::move(onFailure));
    if (!self)
        co_return;
    if (!ref) {
        showFailed(failure.value_or(ui::genericFailureText()));
        co_return;
    }
    // The code look-up needs the catalogue's index.
    catalog::CatalogProvider &catalogue = m_scope.shared<catalog::CatalogProvider>();
    QCoro::Task<> indexing = catalogue.ensureLoaded();
    auto quiet = ui::OnFailure::silent();
    co_await ui::guarded(this, std::move(indexing), std::move(quiet));
    if (!self)
        co_return;

    // Asked before the default tax and the stored prices go into the draft. These are not the
    // user's edits, so m_clean takes them over; if the draft was already changed, m_clean stays as
    // it was and those changes still count.
    const bool clean = !isDirty();
    m_reference = std::move(*ref);
    if (m_categories.isEmpty())
        m_categories = m_reference.categories;
    // The default tax is for a new product without one; a stored product keeps what it has, even
    // if that is no tax.
    if (!m_args.existing && !m_draft.taxId)
        m_draft.taxId = m_reference.defaultTaxId();
    if (m_args.existing)
        m_draft.applyStoredPrices(*m_args.existing, m_reference.standardTiers);
    if (clean)
        m_clean = m_draft;
    // Keeps the tabs from being added twice. The first tab is chosen after the connection is made,
    // and m_general is tested below because it is set only once the general tab has been built.
    if (!m_ready) {
        for (const ProductTab &tab : m_tabList)
            m_tabs->addTab(tab.value, tab.label, [this, tab] { return makeTab(tab); });
        // A kept tab shows what other tabs changed meanwhile (item type, retail price).
        connect(m_tabs, &ui::TabPages::currentChanged, this, [this] {
            if (auto *page = qobject_cast<EditorTab *>(m_tabs->page()))
                page->refresh();
        });
        m_tabs->setCurrent(m_tabList.first().value);
    }
    m_ready = true;
    m_states->setCurrentIndex(1);
    updateButtons();
    if (m_general)
        m_general->codeField()->setFocus();
}

// Does nothing when the list has no tab of that kind, as the tabs depend on the business and on
// whether the item is an ingredient.
void ProductFormScreen::selectTab(TabKind kind)
{
    if (const std::optional<ProductTab> tab = tabOfKind(m_tabList, kind))
        m_tabs->setCurrent(tab->value);
}

// Takes a typed or scanned code into the draft, unless the draft or another product has it. The
// result tells save() whether this page is still the place to go on: true also after an empty,
// repeated or refused code, false once the page is gone or is being left.
QCoro::Task<bool> ProductFormScreen::offerCode(QString text)
{
    QPointer<ProductFormScreen> self(this);
    const QString code = text.trimmed();
    if (code.isEmpty() || !m_general)
        co_return true;
    if (m_draft.hasCode(code)) {
        m_general->readyForNextCode();
        showErrorSnackBar(this, tr("This product already has that code."));
        co_return true;
    }
    const catalog::CatalogProvider &catalogue = m_scope.shared<catalog::CatalogProvider>();
    const Product *carrier = catalogue.byScannedCode(code);
    // A stored product may take back a code the catalogue still lists under its own id, for
    // instance one just removed from the draft. For a new product, whoever carries the code is
    // another product.
    if (carrier && (!m_args.existing || carrier->id != m_args.existing->id)) {
        // Copied because the pointer leads into the catalogue, which may change while the dialog
        // is open.
        const Product owner = *carrier;
        std::function<bool(const CodeTakenDialog &)> answerOf = [](const CodeTakenDialog &) { return true; };
        auto *dialog = new CodeTakenDialog(code, owner, this);
        const std::optional<bool> edit = co_await ui::askDialog<bool>(dialog, std::move(answerOf));
        if (!self)
            co_return false;
        // Tests whether there is an answer at all, not its value. Without one the user stays here,
        // the code is not added and the field is left as it is.
        if (!edit)
            co_return true;
        co_await openOwner(owner);
        co_return self && !m_leaving;
    }
    m_draft.codes << code;
    m_general->readyForNextCode();
    draftChanged();
    co_return true;
}

// Opens the product that owns the code in place of this form. A changed draft is asked about here,
// and m_leaving is set before the replacement so that the leave guard does not put the same
// question a second time.
QCoro::Task<> ProductFormScreen::openOwner(Product owner)
{
    QPointer<ProductFormScreen> self(this);
    if (isDirty()) {
        ui::Question question = ui::Form::leaveQuestion();
        const bool leave = co_await ui::confirm(this, std::move(question));
        if (!self || !leave)
            co_return;
    }
    // Looked up after the question, since another page may have come on top while it was open.
    Navigator *nav = Navigator::of(this);
    if (!nav || nav->top() != this)
        co_return;
    m_leaving = true;
    nav->replace(new ProductFormScreen(m_scope, ProductFormArgs{.existing = std::move(owner),
                                                                .categories = m_args.categories}));
}

// The category is created on the server at once and so remains even if the product is never saved.
// A cancelled dialog or an empty name ends it without a request.
QCoro::Task<> ProductFormScreen::addCategory()
{
    QPointer<ProductFormScreen> self(this);
    std::function<QString(const NewCategoryDialog &)> nameOf = [](const NewCategoryDialog &d) { return d.name(); };
    auto *dialog = new NewCategoryDialog(this);
    const std::optional<QString> name = co_await ui::askDialog<QString>(dialog, std::move(nameOf));
    if (!self || !name || name->isEmpty())
        co_return;
    ProductService products(m_scope.api());
    QCoro::Task<ProductCategory> creating = products.createCategory(*name);
    const std::optional<ProductCategory> made = co_await ui::guarded(this, std::move(creating));
    if (!made || !m_general)
        co_return;
    // The draft takes the new category's id as well as the list, so the new category is at once
    // the chosen one.
    m_categories << *made;
    m_draft.categoryId = made->id;
    m_general->setCategories(m_categories);
    draftChanged();
}

// Checks in order the required values, the components of a package and the draft's own rules, and
// stops at the first that fails. The tab is selected before the problem is shown, so that the
// message lands on a visible page.
bool ProductFormScreen::checkBeforeSave()
{
    if (m_general)
        m_general->clearProblems();
    if (m_draft.sku().isEmpty() || m_draft.name.trimmed().isEmpty() || !typedNumber(m_draft.retail)) {
        selectTab(TabKind::general);
        if (m_draft.name.trimmed().isEmpty() && m_general)
            m_general->showProblem(QStringLiteral("name"), tr("Required"));
        if (m_draft.sku().isEmpty() && m_general)
            m_general->showProblem(QStringLiteral("codes"), tr("Required"));
        showErrorSnackBar(this, tr("A SKU / barcode, Name and a valid Retail Price are required."));
        return false;
    }
    if (m_draft.itemType == QStringLiteral("PACKAGE")) {
        // One usable line is enough: a product chosen and a quantity above zero. A line with a
        // product and quantity 0 does not count, nor does one with a quantity but no product.
        const bool any = std::any_of(m_draft.components.begin(), m_draft.components.end(), [](const PackageRow &r) {
            const std::optional<double> qty = typedNumber(r.qty);
            return r.productId && qty && *qty > 0;
        });
        if (!any) {
            selectTab(TabKind::package);
            showErrorSnackBar(this, tr("Add at least one component to this package/kit."));
            return false;
        }
    }
    const QList<FieldProblem> problems = m_draft.problems();
    if (problems.isEmpty())
        return true;
    // Only the first problem is told; the next one turns up at the next try. The selected page
    // gets the first chance to show it at its field, and the snack bar tells it if the page
    // returns false.
    const FieldProblem &first = problems.first();
    selectTab(tabOfField(first.field));
    bool shown = false;
    if (auto *general = qobject_cast<GeneralTab *>(m_tabs->page()))
        shown = general->showProblem(first.field, first.message);
    else if (auto *page = qobject_cast<EditorTab *>(m_tabs->page()))
        shown = page->showProblem(first.field, first.message);
    if (!shown)
        showErrorSnackBar(this, problemText(first));
    return false;
}

QCoro::Task<> ProductFormScreen::save()
{
    QPointer<ProductFormScreen> self(this);
    if (!m_ready || m_saving)
        co_return;
    if (m_general && !m_general->codeField()->text().trimmed().isEmpty()) {
        const bool here = co_await offerCode(m_general->codeField()->text());
        if (!self || !here || m_leaving)
            co_return;
        // A code that stayed in the field (another product's) is not saved.
        if (!m_general->codeField()->text().trimmed().isEmpty())
            co_return;
    }
    if (!checkBeforeSave())
        co_return;
    setSaving(true);
    // The body is built once, before the request, so later changes to the draft do not reach a
    // save already under way.
    const boost::json::object body = m_draft.toJson(m_business, m_reference.standardTiers);
    ProductService products(m_scope.api());
    catalog::CatalogProvider *catalogue = &m_scope.shared<catalog::CatalogProvider>();
    // Everything the coroutine uses is passed as a parameter, because parameters are kept in its
    // frame while captures would die with the temporary lambda. The catalogue takes the saved
    // product before the result is returned, so the page that comes next finds it there.
    QCoro::Task<boost::json::object> saving =
        [](ProductService service, catalog::CatalogProvider *c, std::optional<QString> id,
           boost::json::object b) -> QCoro::Task<boost::json::object> {
        boost::json::object saved = co_await service.save(std::move(id), std::move(b));
        co_await c->upsertProduct(saved);
        co_return saved;
    }(products, catalogue, m_draft.id, body);
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        // Another till took the code meanwhile: said on the code field.
        if (f.status == 409 && m_general) {
            selectTab(TabKind::general);
            m_general->showProblem(QStringLiteral("codes"), f.message);
        }
        showErrorSnackBar(this, f.message);
    });
    const std::optional<boost::json::object> saved =
        co_await ui::guarded(this, std::move(saving), std::move(onFailure));
    if (!self)
        co_return;
    // Comes before the test of the result, so that after a failed save the buttons work again and
    // the user can correct the form and retry.
    setSaving(false);
    if (!saved)
        co_return;
    // The draft still differs from m_clean after a save, so without this the leave guard would ask
    // about changes that are already stored.
    m_leaving = true;
    // Copied first, because closing the page may destroy it together with m_args. It is called
    // after pop(), when this form has been closed.
    const std::function<void()> onSaved = m_args.onSaved;
    if (Navigator *nav = Navigator::of(this))
        nav->pop();
    if (onSaved)
        onSaved();
}

} // namespace tandivo::stock
