/*
 * Shows the production runs as a painted list and keeps it in step with the service. All data
 * comes in through load(), which the constructor, the refresh and retry signals, a closed run
 * sheet, an accepted new run and the closed recipes page start again. It replaces runs, recipes
 * and products together; rows are drawn from m_model, while m_recipes and m_products go to the
 * new-run sheet. m_loads lets only the newest load publish its result, and m_sheetOpen keeps a
 * second sheet from opening over the first.
 */
#include "features/manufacturing/production_screen.h"

#include "features/manufacturing/catalogue/catalogue_read.h"
#include "features/manufacturing/figures/production_text.h"
#include "features/manufacturing/recipes/recipes_screen.h"
#include "features/manufacturing/runs/new_run_sheet.h"
#include "features/manufacturing/runs/run_sheet.h"
#include "features/manufacturing/runs/today_band.h"

#include "core/async.h"
#include "core/format.h"
#include "platform/finished_or_gone.h"
#include "services/manufacturing/production_figures.h"
#include "services/manufacturing/production_service.h"
#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/app_bar.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/buttons.h"
#include "shared/ui/guarded.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/row_delegate.h"

#include <QPointer>
#include <QTableView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::manufacturing {

// The model holds a callback into this screen and asks for a row's texts when it paints it, so
// currency() is read at that moment and not when the runs were loaded.
ProductionScreen::ProductionScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_band(new TodayBand),
      m_list(new ui::RecordListView(QStringLiteral("runsList"))),
      m_model(new ui::PaintedRowModel<ProductionRun>([this](const ProductionRun &r) { return rowTextsOf(r); },
                                                     this, ui::TextsMade::whenPainted))
{
    setObjectName(QStringLiteral("productionScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(tr("Production"), this);
    bar->addBackButton();
    QToolButton *refresh = bar->addAction(Glyph::refresh, QStringLiteral("refreshRuns"), tr("Refresh"));
    refresh->setShortcut(QKeySequence::Refresh);
    QToolButton *recipes = bar->addAction(Glyph::science, QStringLiteral("openRecipes"), tr("Recipes"));
    recipes->setText(tr("Recipes"));
    recipes->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    connect(recipes, &QToolButton::clicked, this, &ProductionScreen::openRecipes);
    layout->addWidget(bar);

    auto *body = new QWidget(this);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(12);
    m_band->setParent(body);
    column->addWidget(m_band);
    m_list->setParent(body);
    m_list->setModel(m_model);
    m_list->setFailureTitle(tr("Could not load"));
    ui::paintRows(m_list, {.margin = 12});
    column->addWidget(m_list, 1);
    layout->addWidget(body, 1);
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    // The band sums up the runs on show, so it goes away in every state but two. An empty list
    // keeps it, because no runs is still an answer from a good load.
    connect(m_list, &ui::RecordListView::stateChanged, this, [this](ui::RecordListView::State state) {
        if (state != ui::RecordListView::State::records && state != ui::RecordListView::State::empty)
            m_band->hide();
    });
    ui::onRecordChosen(m_list, this, [this](int row) { startDetached(openRun(m_model->at(row))); });

    m_newRun = ui::button(ui::ButtonRole::filled, QStringLiteral("newRun"), tr("New run"), this, Glyph::add);
    // Stays off until a load has brought products, because the sheet has nothing to produce
    // without them; newRun() tests the same condition again.
    m_newRun->setEnabled(false);
    // Sized by the theme's padding and font: it floats, no layout sizes it.
    m_newRun->ensurePolished();
    m_newRun->adjustSize();
    connect(m_newRun, &QPushButton::clicked, this, [this] { startDetached(newRun()); });
    ui::keepFloating(m_newRun, this);
    // The button is in no layout, so its place in the Tab order is set by hand, after the table.
    setTabOrder(m_list->table(), m_newRun);

    // Comes last because the coroutine runs at once up to its first suspension and already uses
    // the band and the list, which must be set up and connected by then.
    startDetached(load());
}

QString ProductionScreen::currency() const
{
    return m_scope.settings().settings().currency;
}

QString ProductionScreen::subtitleFor(const ProductionRun &run)
{
    QString text =
        shortDate(run.date ? std::optional(run.date->date()) : std::nullopt) + QStringLiteral(" - ");
    text += run.isCompleted() ? quantityText(run.goodQty) + tr(" good") : tr("draft");
    // Waste is added for drafts as well, but only above 0: a completed run with 98 good and 0
    // wasted ends at "98 good".
    if (run.wasteQty > 0)
        text += QStringLiteral(", ") + quantityText(run.wasteQty) + tr(" wasted (") +
                format::fixed(wasteRate(run.goodQty, run.wasteQty), 1) + QStringLiteral("%)");
    return text;
}

ui::RowTexts ProductionScreen::rowTextsOf(const ProductionRun &run) const
{
    ui::RowTexts look;
    // Tested before isCompleted(), so a cancelled run is struck through and shows no unit cost.
    // Only the completed branch sets a figure and caption.
    if (run.status == u"CANCELLED") {
        look.glyph = Glyph::block;
        look.tone = ui::ColorRole::mutedText;
        look.struck = true;
    } else if (run.isCompleted()) {
        look.glyph = Glyph::checkCircle;
        look.tone = ui::ColorRole::success;
        look.figure = moneyText(currency(), run.unitCost);
        look.caption = tr("each");
    } else {
        look.glyph = Glyph::editNote;
        look.tone = ui::ColorRole::occupied;
    }
    look.title = run.runNo + QStringLiteral(" - ") + run.productName.value_or(QString());
    look.subtitle = subtitleFor(run);
    return look;
}

QCoro::Task<> ProductionScreen::load()
{
    // Each call takes the next number. If load 1 is still waiting when Refresh starts load 2,
    // m_loads is 2, so load 1 finds 1 != 2 on its return and leaves the screen alone.
    const int load = ++m_loads;
    m_band->hide();
    m_list->beginLoad();
    ProductionService service(m_scope.api(), m_scope.syncEngine());
    // The three reads start now and are awaited together.
    auto reads = ui::allOf(service.runs(), service.recipes(), catalogueProducts(m_scope));
    // The number is tested here too, so an old load that fails late cannot put its error over the
    // rows of a newer one.
    auto onFailure = ui::OnFailure::handle([this, load](const ui::Failure &f) {
        // What the last good load read stays, "New run" with it.
        if (load == m_loads)
            m_list->showFailure(f.error);
    });
    auto got = co_await ui::guarded(this, std::move(reads), std::move(onFailure));
    if (!got || load != m_loads)
        co_return;
    auto &[runs, recipes, products] = *got;
    m_recipes = std::move(recipes);
    m_products = std::move(products);
    // Only products count here: with no recipes at all a run can still be started.
    m_newRun->setEnabled(!m_products.isEmpty());
    // Chosen before showRecords(), so the right text is in place if the list turns out empty.
    // Without recipes it offers the recipes page as the next step.
    if (m_recipes.isEmpty())
        m_list->setEmptyState(Glyph::factory, tr("Nothing produced yet"),
                              tr("Set up a recipe first, then record a run against it."),
                              tr("Set up a recipe"), [this] { openRecipes(); });
    else
        m_list->setEmptyState(Glyph::factory, tr("Nothing produced yet"),
                              tr("Record a run to turn materials into finished goods."));
    m_model->setRecords(std::move(runs));
    m_list->showRecords();
    // Reads the runs back from the model, since the local list was moved into it, and takes today
    // from the scope's clock.
    m_band->present(todayFigures(m_model->records(), m_scope.clock().now().date()), currency());
}

// The run is taken by value because the coroutine outlives the caller, and a load may replace the
// model's records while the sheet is open.
QCoro::Task<> ProductionScreen::openRun(ProductionRun run)
{
    if (m_sheetOpen)
        co_return;
    m_sheetOpen = true;
    QPointer<ProductionScreen> self(this);
    // operator[] adds a default key the first time a run is opened; opening the same run again
    // finds that entry.
    auto *sheet = new RunSheet(this, ProductionService(m_scope.api(), m_scope.syncEngine()), run, currency(),
                               m_completeKeys[run.id], m_cancelKeys[run.id]);
    QCoro::Task<std::optional<int>> closed = platform::finishedOrGone(sheet);
    sheet->open();
    const std::optional<int> result = co_await std::move(closed);
    // The screen may have been destroyed during the wait, so no member is touched before self has
    // been tested.
    if (!result || !self)
        co_return;
    m_sheetOpen = false;
    // Whatever happened there, the list shows what the service holds now.
    co_await load();
}

QCoro::Task<> ProductionScreen::newRun()
{
    if (m_sheetOpen || m_products.isEmpty())
        co_return;
    m_sheetOpen = true;
    QPointer<ProductionScreen> self(this);
    auto *sheet =
        new NewRunSheet(this, ProductionService(m_scope.api(), m_scope.syncEngine()), m_products, m_recipes);
    QCoro::Task<std::optional<int>> closed = platform::finishedOrGone(sheet);
    sheet->open();
    const std::optional<int> result = co_await std::move(closed);
    if (!result || !self)
        co_return;
    m_sheetOpen = false;
    // Only an accepted sheet leads to a reload here, while openRun() reloads on any result.
    if (*result == BottomSheet::Accepted)
        co_await load();
}

void ProductionScreen::openRecipes()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    auto *page = new RecipesScreen(m_scope);
    QPointer<ProductionScreen> self(this);
    // The recipes may have changed on that page, so its destruction starts a new load. With this
    // screen as context, the connection ends if the screen goes first.
    connect(page, &QObject::destroyed, this, [self] {
        if (self)
            startDetached(self->load());
    });
    navigator->push(page);
}

} // namespace tandivo::manufacturing
