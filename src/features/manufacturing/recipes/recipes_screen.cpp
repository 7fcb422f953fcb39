/*
 * Lists the recipes and opens a sheet to edit one or add another. load() reads recipes and
 * products side by side and shows them only if both succeed, so rows and m_products come from the
 * same load. edit() serves both the rows and the add button, hands the sheet its own copy of the
 * products, and loads again after an accepted sheet. As the screen may be destroyed during a wait,
 * both coroutines test a QPointer before they touch members again.
 */
#include "features/manufacturing/recipes/recipes_screen.h"

#include "features/manufacturing/parts/catalogue_read.h"
#include "features/manufacturing/parts/production_text.h"
#include "features/manufacturing/recipes/recipe_sheet.h"

#include "core/async.h"
#include "core/outcome.h"
#include "platform/finished_or_gone.h"
#include "services/manufacturing/production_service.h"
#include "services/scope/app_scope.h"
#include "shared/app_bar.h"
#include "shared/ui/buttons.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_delegate.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tandivo::manufacturing {

namespace {

// A retired recipe stays in the list, greyed and struck, and can still be opened like the others.
ui::RowTexts recipeTexts(const Recipe &r)
{
    return {.glyph = Glyph::science,
            .tone = r.active ? ui::ColorRole::teal : ui::ColorRole::mutedText,
            .title = r.name,
            .struck = !r.active,
            .subtitle = RecipesScreen::subtitleFor(r)};
}

} // namespace

RecipesScreen::RecipesScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_list(new ui::RecordListView(QStringLiteral("recipesList"))),
      m_model(new ui::PaintedRowModel<Recipe>(recipeTexts, this, ui::TextsMade::whenPainted))
{
    setObjectName(QStringLiteral("recipesScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Recipes"), this);
    bar->addBackButton();
    layout->addWidget(bar);
    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 0);
    m_list->setParent(body);
    m_list->setModel(m_model);
    m_list->setFailureTitle(tr("Could not load"));
    m_list->setEmptyState(
        Glyph::science, tr("No recipes yet"),
        tr("A recipe says what one batch is made from and how much it yields, so a production "
           "run can be recorded in a few taps."));
    ui::paintRows(m_list, {.margin = 12});
    column->addWidget(m_list, 1);
    layout->addWidget(body, 1);
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    ui::onRecordChosen(m_list, this, [this](int row) { startDetached(edit(m_model->at(row))); });

    m_add = ui::button(ui::ButtonRole::filled, QStringLiteral("newRecipe"), QString(), this, Glyph::add);
    m_add->setFixedSize(56, 56); // the round "+" of the other list pages
    m_add->setIconSize(QSize(28, 28));
    m_add->setToolTip(tr("New recipe"));
    m_add->setAccessibleName(tr("New recipe"));
    // A new recipe needs products to choose from, so the button waits for the first load that
    // brings some.
    m_add->setEnabled(false);
    connect(m_add, &QPushButton::clicked, this, [this] { startDetached(edit(std::nullopt)); });
    ui::keepFloating(m_add, this);
    startDetached(load());
}

QString RecipesScreen::subtitleFor(const Recipe &recipe)
{
    // The first arg() call fills %1 and %2 together, which leaves %3 as the lowest marker for the
    // count. With 10, "White bread" and 3 items the text is "Makes 10 White bread from 3
    // material(s)".
    QString text = tr("Makes %1 %2 from %3 material(s)")
                       .arg(quantityText(recipe.outputQty), recipe.productName.value_or(QString()))
                       .arg(recipe.items.size());
    if (!recipe.active)
        text += tr(" - retired");
    return text;
}

QCoro::Task<> RecipesScreen::load()
{
    // Numbers the loads: if load 2 starts while load 1 waits, load 1 later finds 1 != 2 and drops
    // its result.
    const int load = ++m_loads;
    m_list->beginLoad();
    QPointer<RecipesScreen> self(this);
    // Both reads are started before either is awaited, so they overlap. outcomeOf() turns a
    // failure into a value, so a failed recipes read does not throw past the wait for the
    // products.
    QCoro::Task<Outcome<QList<Recipe>>> recipesRead = outcomeOf(ProductionService(m_scope.api()).recipes());
    QCoro::Task<Outcome<catalog::ProductList>> productsRead = outcomeOf(catalogueProducts(m_scope));
    Outcome<QList<Recipe>> recipes = co_await std::move(recipesRead);
    Outcome<catalog::ProductList> products = co_await std::move(productsRead);
    if (!self || load != m_loads)
        co_return;
    // One failure is enough to show the error. It returns before any assignment, so the products
    // and the add button keep what the last good load gave them, and the values below are read
    // only when both reads succeeded.
    if (const std::exception_ptr error = firstFailure(recipes, products)) {
        m_list->showFailure(error);
        co_return;
    }
    m_products = std::move(*products.value);
    m_add->setEnabled(!m_products.isEmpty());
    m_model->setRecords(std::move(*recipes.value));
    m_list->showRecords();
}

QCoro::Task<> RecipesScreen::edit(std::optional<Recipe> recipe)
{
    // An existing recipe opens even with no products, as its materials can be shown by id; a new
    // one would have nothing to pick from.
    if (m_sheetOpen || (!recipe && m_products.isEmpty()))
        co_return;
    m_sheetOpen = true;
    QPointer<RecipesScreen> self(this);
    auto *sheet = new RecipeSheet(this, m_scope.api(), std::move(recipe), m_products);
    // The wait is set up before the sheet opens, so it is already in place when the sheet can
    // first finish.
    QCoro::Task<std::optional<int>> closed = platform::finishedOrGone(sheet);
    sheet->open();
    const std::optional<int> result = co_await std::move(closed);
    if (!result || !self)
        co_return;
    // Cleared before the reload, so another row can be opened while that load is still running.
    m_sheetOpen = false;
    if (*result == BottomSheet::Accepted)
        co_await load();
}

} // namespace tandivo::manufacturing
