/*
 * Lists the stocktakes and leads to the count sheet, either from a chosen draft or straight after
 * starting a new count. The first showing, the refresh button, the shortcut and the retry all go
 * through load(), which fills the model behind the list. openSheet() is the one way to a sheet for
 * both paths, and it has the list read again once that sheet is destroyed, so a count finished
 * there shows its new status here.
 */
#include "features/stock/counts/stocktake_screen.h"

#include "features/stock/counts/stock_count_screen.h"

#include "core/async.h"
#include "services/scope/app_scope.h"
#include "services/stock/stocktake_service.h"
#include "shared/app_bar.h"
#include "shared/empty_state.h"
#include "shared/navigation/navigator.h"
#include "shared/ui/buttons.h"
#include "shared/ui/guarded.h"
#include "shared/ui/list_page.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_load.h"
#include "shared/ui/record_model.h"

#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace tandivo::stock {

namespace {

// Any status other than the two tested gets the pencil, so one this code does not know looks like
// an open count. statusTone() makes the same split and has to be changed along with it.
QString statusMark(const Stocktake &t)
{
    if (t.status == QLatin1String("COMPLETED"))
        return QStringLiteral("\u2714");
    if (t.status == QLatin1String("CANCELLED"))
        return QStringLiteral("\u2298");
    return QStringLiteral("\u270E");
}

std::optional<ui::ColorRole> statusTone(const Stocktake &t)
{
    if (t.status == QLatin1String("COMPLETED"))
        return ui::ColorRole::success;
    if (t.status == QLatin1String("CANCELLED"))
        return ui::ColorRole::mutedText;
    return ui::ColorRole::warning;
}

} // namespace

StockTakeScreen::StockTakeScreen(AppScope &scope, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_list(new ui::RecordListView(QStringLiteral("stocktakeList"), this)),
      m_model(new ui::RecordModel<Stocktake>(
          {{.title = QString(), .text = statusMark, .alignment = Qt::AlignCenter, .searchable = false,
            .tone = statusTone},
           {.title = tr("Stocktake"), .text = [](const Stocktake &t) { return t.takeNo; }},
           {.title = tr("Started"), .text = stocktakeSubtitle, .tone = [](const Stocktake &) {
                return std::optional<ui::ColorRole>(ui::ColorRole::mutedText);
            }}},
          this))
{
    setObjectName(QStringLiteral("stockTakeScreen"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(tr("Stocktakes"), this);
    bar->addBackButton();
    QToolButton *refresh = bar->addAction(Glyph::refresh, QStringLiteral("refreshStocktakes"), tr("Refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { startDetached(load()); });
    auto *f5 = new QShortcut(QKeySequence::Refresh, this);
    // The shortcut answers only while the focus is on this screen or a widget inside it, so
    // another page's refresh key does not reload this list.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { startDetached(load()); });
    column->addWidget(bar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 12, 16, 12);
    body->addWidget(m_list, 1);
    column->addLayout(body, 1);

    m_list->setModel(m_model);
    m_list->setEmptyState(Glyph::factCheck, tr("No counts yet"),
                          tr("A stocktake freezes what the system believes, records what is actually on the "
                             "shelves, and corrects the difference on a date you can point to."));
    m_list->setFailureTitle(tr("Could not load"));
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    ui::onRecordChosen(m_list, this, [this](int row) { openRow(row); });

    QPushButton *startButton = ui::button(ui::ButtonRole::filled, QStringLiteral("startCount"), tr("Start a count"),
                                          this, Glyph::add);
    startButton->setMinimumHeight(48);
    ui::keepFloating(startButton, this);
    connect(startButton, &QPushButton::clicked, this, [this] { startDetached(start()); });
    // Comes last, when the list has its model and the retry is connected, so the first read
    // already has somewhere to show its rows or its failure.
    startDetached(load());
}

const QList<Stocktake> &StockTakeScreen::stocktakes() const
{
    return m_model->records();
}

QCoro::Task<> StockTakeScreen::load()
{
    QCoro::Task<QList<Stocktake>> loading = StocktakeService(m_scope.api(), m_scope.syncEngine()).list();
    co_await ui::loadRecords(m_list, m_model, std::move(loading));
}

void StockTakeScreen::openRow(int row)
{
    // Guards the lookup below, since at() must not be given a row outside the list.
    if (row < 0 || row >= m_model->records().size())
        return;
    const Stocktake take = m_model->records().at(row);
    // Choosing a completed or cancelled stocktake does nothing; only a draft has a sheet to fill
    // in.
    if (take.isDraft())
        openSheet(take);
}

void StockTakeScreen::openSheet(const Stocktake &take)
{
    Navigator *nav = Navigator::of(this);
    // Tested before the sheet is made: it is created without a parent, so returning after that
    // would leave it with no owner.
    if (!nav)
        return;
    auto *sheet = new StockCountScreen(m_scope, take.id, take.takeNo);
    QPointer<StockTakeScreen> self(this);
    // The list is read again however the sheet was left, by completing it or by going back. self
    // covers the case where the sheet goes while this screen is itself being destroyed, when no
    // load may be started.
    connect(sheet, &QObject::destroyed, this, [self] {
        if (self)
            startDetached(self->load());
    });
    nav->push(sheet);
}

QCoro::Task<> StockTakeScreen::start()
{
    // The button stays enabled during the request, so this flag is what keeps a double click from
    // starting two stocktakes.
    if (m_starting)
        co_return;
    m_starting = true;
    StocktakeService stocktakes(m_scope.api(), m_scope.syncEngine());
    auto onFailure = ui::OnFailure::handle([this](const ui::Failure &f) {
        // Cleared on failure here and on success below; left set, it would make every later click
        // return at once.
        m_starting = false;
        showErrorSnackBar(this, f.message);
    });
    const std::optional<Stocktake> take = co_await ui::guarded(this, stocktakes.start(), std::move(onFailure));
    if (!take)
        co_return;
    m_starting = false;
    // The new stocktake is not added to the list by hand; it appears with the reload that follows
    // the sheet's end.
    openSheet(*take);
}

} // namespace tandivo::stock
