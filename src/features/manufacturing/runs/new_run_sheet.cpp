/*
 * Builds the form for a new production run and turns what is typed into a draft for the production
 * service. The constructor lays out the fields, then starts a coroutine that prepares the product
 * rows for the picker. Choosing a product refills the recipe list, and a change of recipe or
 * figure works the material estimate out again. Saving reads the fields through draft() and sends
 * the result under the action key the sheet holds. The recipe box and m_offered keep the same
 * order, so an index into one is used on the other.
 */
#include "features/manufacturing/runs/new_run_sheet.h"

#include "features/manufacturing/figures/number_fields.h"
#include "features/manufacturing/catalogue/product_picks.h"

#include "core/async.h"
#include "core/format.h"
#include "core/user_error.h"
#include "services/manufacturing/production_figures.h"
#include "services/manufacturing/production_service.h"
#include "shared/pickers/pick_row_list.h"
#include "shared/pickers/search_picker_field.h"
#include "shared/ui/busy_button.h"
#include "shared/ui/buttons.h"
#include "shared/ui/combo.h"
#include "shared/ui/form.h"
#include "shared/ui/form_field.h"
#include "shared/ui/kept_notice.h"
#include "shared/ui/labels.h"
#include "shared/ui/roles.h"
#include "shared/ui/save_keys.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace tandivo::manufacturing {

NewRunSheet::NewRunSheet(QWidget *context, ProductionService production, catalog::ProductList products,
                         QList<Recipe> recipes)
    : FormSheet(context, {.objectName = QStringLiteral("newRunSheet"),
                          .title = tr("New production run"),
                          .saveName = QStringLiteral("saveRun"),
                          .saveLabel = tr("Save as draft")}),
      m_production(std::move(production)), m_products(std::move(products)), m_recipes(std::move(recipes)),
      m_picker(new SearchPickerField), m_recipe(ui::comboBox(QStringLiteral("runRecipe")))
{
    saveButton()->setBusyLabel(tr("Saving..."));
    saveButton()->setIcon(icons::icon(Glyph::save, 18, ui::contentColor(ui::ButtonRole::filled)));
    m_picker->setObjectName(QStringLiteral("runProduct"));
    m_picker->setHint(tr("Type to find the product"));
    // The rows are still being prepared; offerProducts() replaces this waiting state once
    // prepareProducts() has them.
    m_picker->awaitItems();
    m_productField = new ui::FormField(m_picker, QStringLiteral("runProduct"), tr("What is being made"), body());
    column()->addWidget(m_productField);

    m_recipeField = new ui::FormField(m_recipe, QStringLiteral("runRecipe"), tr("Mix / recipe"), body());
    column()->addWidget(m_recipeField);
    // Stays hidden until choose() finds at least one recipe for the product.
    m_recipeField->hide();
    // The slot reads the number fields and the estimate box, which are created further down, so
    // the recipe box must not change its index before they exist.
    connect(m_recipe, &QComboBox::currentIndexChanged, this, &NewRunSheet::updateEstimate);

    m_planned = numberField(QStringLiteral("runPlanned"), tr("Planned"), QString(), body());
    m_good = numberField(QStringLiteral("runGood"), tr("Good units"), QString(), body());
    m_wasted = numberField(QStringLiteral("runWasted"), tr("Wasted"), QStringLiteral("0"), body());
    m_labour = numberField(QStringLiteral("runLabour"), tr("Labour cost"), QStringLiteral("0"), body());
    m_overhead = numberField(QStringLiteral("runOverhead"), tr("Overhead"), QStringLiteral("0"), body());
    auto *quantities = new QHBoxLayout;
    auto *costs = new QHBoxLayout;
    for (ui::FormField *f : {m_planned, m_good, m_wasted})
        quantities->addWidget(f, 1);
    for (ui::FormField *f : {m_labour, m_overhead})
        costs->addWidget(f, 1);
    column()->addLayout(quantities);
    column()->addLayout(costs);
    // A change in one of the five refreshes the estimate, though only planned and good enter into
    // it.
    for (ui::FormField *f : {m_planned, m_good, m_wasted, m_labour, m_overhead}) {
        form()->addField(f);
        connect(f, &ui::FormField::valueChanged, this, &NewRunSheet::updateEstimate);
    }

    m_batch = new ui::FormField(QStringLiteral("runBatch"), tr("Batch number (optional)"), body());
    m_batch->setHelper(tr("For anything with a shelf life, so a recall can find it."));
    column()->addWidget(m_batch);

    m_estimateBox = new QFrame(body());
    m_estimateBox->setObjectName(QStringLiteral("estimateBox"));
    ui::setSurfaceRole(m_estimateBox, ui::SurfaceRole::band);
    auto *inBox = new QVBoxLayout(m_estimateBox);
    inBox->setContentsMargins(12, 8, 12, 8);
    m_estimateText = ui::wrappedLabel(QString(), ui::TextRole::caption, m_estimateBox, QStringLiteral("estimateText"));
    inBox->addWidget(m_estimateText);
    m_estimateBox->hide();
    column()->addWidget(m_estimateBox);
    column()->addWidget(ui::wrappedLabel(
        tr("Saved as a draft so the numbers can be checked. Completing it is what moves the stock."),
        ui::TextRole::helper, body(), QStringLiteral("draftNote")));

    form()->setSaveAction([this] { return save(); });
    // Enter in a field saves, as the save button does (a picker's Enter picks its match first).
    ui::saveOnKeys(this, [this] { saveButton()->click(); });
    offerProducts();
    startDetached(prepareProducts());
    // The zero timer waits until control is back in the event loop, past the end of this
    // constructor. With the line edit as context object, the call is dropped if the edit is
    // destroyed first.
    QTimer::singleShot(0, m_picker->lineEdit(), [edit = m_picker->lineEdit()] { edit->setFocus(); });
    ui::tellKeptOnClose(this, m_draftKey);
}

QCoro::Task<> NewRunSheet::prepareProducts()
{
    // The sheet can be closed while the rows are being made, so this pointer is checked after the
    // wait, before a member is touched.
    QPointer<NewRunSheet> self(this);
    QCoro::Task<QList<PickItem>> making = productPickItemsOffThread(m_products);
    QList<PickItem> items = co_await std::move(making);
    if (!self)
        co_return;
    m_items = std::move(items);
    // Must be set before the call below, which returns early while the flag is false.
    m_itemsReady = true;
    offerProducts();
}

// Gives the picker its rows, the name of the current product and the callbacks. It does nothing
// until the rows are ready, so callers need not check; choose() calls it again to bring the shown
// name up to date.
void NewRunSheet::offerProducts()
{
    if (!m_itemsReady)
        return;
    SearchPickerField::Callbacks callbacks;
    QPointer<NewRunSheet> self(this);
    // The picker's index is used directly on m_products, so the rows in m_items have to stand in
    // the same order as the products.
    callbacks.chooseItem = [self](qsizetype i) {
        if (self)
            self->choose(self->m_products.at(i));
    };
    callbacks.chooseNone = [self] {
        if (self)
            self->choose(std::nullopt);
    };
    m_picker->setItems(m_items, m_product ? std::optional<QString>(m_product->name) : std::nullopt,
                       std::move(callbacks));
}

// Makes the product current, or clears it when given none. m_offered is replaced before the recipe
// box is refilled, and the estimate comes last because it reads both.
void NewRunSheet::choose(std::optional<Product> product)
{
    m_product = std::move(product);
    m_productField->setError(std::nullopt);
    m_offered = m_product ? recipesFor(m_recipes, m_product->id) : QList<Recipe>{};
    {
        // Another product clears the recipe; none is chosen for the user.
        const QSignalBlocker quiet(m_recipe);
        // Clearing and filling move the current index, which would run updateEstimate() on a
        // half-filled list. The signals are held back for this block, and the call at the end of
        // the method does the work once.
        m_recipe->clear();
        for (const Recipe &r : m_offered)
            m_recipe->addItem(r.name, r.id);
        // Adding to an empty combo box makes the first entry current, so the index is put back to
        // -1 after the loop.
        m_recipe->setCurrentIndex(-1);
    }
    m_recipeField->setVisible(!m_offered.isEmpty());
    offerProducts();
    updateEstimate();
}

// Works with whatever is typed so far: a figure that does not read counts as 0, and an index
// outside m_offered counts as no recipe. draft() is stricter and returns nothing for such a
// figure.
double NewRunSheet::estimate() const
{
    const int chosen = m_recipe->currentIndex();
    const std::optional<Recipe> recipe =
        chosen >= 0 && chosen < m_offered.size() ? std::optional(m_offered.at(chosen)) : std::nullopt;
    return estimatedMaterials(recipe, numberIn(m_planned).value_or(0), numberIn(m_good).value_or(0));
}

void NewRunSheet::updateEstimate()
{
    const double about = estimate();
    m_estimateBox->setVisible(about > 0);
    m_estimateText->setText(tr("Materials for this quantity come to about %1. They are taken off the shelf when "
                               "the run is completed, not now.")
                                .arg(format::fixed(about, 2)));
}

// All five figures must read, or there is no draft. A missing recipe or batch number does not stop
// it; that member is simply not set.
std::optional<RunDraft> NewRunSheet::draft() const
{
    if (!m_product)
        return std::nullopt;
    RunDraft d;
    d.productId = m_product->id;
    const int chosen = m_recipe->currentIndex();
    if (chosen >= 0 && chosen < m_offered.size())
        d.recipeId = m_offered.at(chosen).id;
    const std::optional<double> planned = numberIn(m_planned);
    const std::optional<double> good = numberIn(m_good);
    const std::optional<double> wasted = numberIn(m_wasted);
    const std::optional<double> labour = numberIn(m_labour);
    const std::optional<double> overhead = numberIn(m_overhead);
    if (!planned || !good || !wasted || !labour || !overhead)
        return std::nullopt;
    d.plannedQty = *planned;
    d.goodQty = *good;
    d.wasteQty = *wasted;
    d.labourCost = *labour;
    d.overheadCost = *overhead;
    // " L12 " is sent as "L12", and a field of spaces alone counts as no batch number.
    const QString batch = m_batch->edit()->text().trimmed();
    if (!batch.isEmpty())
        d.batchNo = batch;
    return d;
}

QCoro::Task<> NewRunSheet::save()
{
    // Checked apart from draft(), which returns nothing for a missing product and for a bad figure
    // alike, so that each case gets its own message. Both are reported by throwing, before the
    // service is called.
    if (!m_product)
        throw UserError(tr("Choose what is being made."));
    const std::optional<RunDraft> d = draft();
    if (!d)
        throw UserError(tr("Check the figures marked in red."));
    QCoro::Task<> saving = m_production.saveDraft(*d, m_draftKey);
    co_await std::move(saving);
}

} // namespace tandivo::manufacturing
