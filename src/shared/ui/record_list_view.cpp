/*
 * Keeps one page of a stack in view according to the state of a list: table, spinner, an empty or
 * no-matches message, or a failure. Model rows reach the table through a proxy, so row numbers
 * leaving the view are mapped back by sourceRow(). showRecords() picks the state from the row
 * counts of proxy and model, and setState() is the one place that stores it and emits
 * stateChanged. Rows changing in the proxy count only outside loading and failure; a reset of the
 * model ends those.
 */
#include "shared/ui/record_list_view.h"

#include "shared/empty_state.h"
#include "shared/spinner.h"
#include "shared/ui/number_delegates.h"
#include "shared/ui/record_model.h"
#include "shared/ui/record_proxy.h"
#include "shared/ui/theme.h"
#include "shared/ui/user_message.h"

#include <QHeaderView>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tandivo::ui {

namespace {

QWidget *spinnerPage(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("loading"));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new Spinner(36, page, color(ColorRole::primary)), 0, Qt::AlignCenter);
    return page;
}

} // namespace

RecordListView::RecordListView(const QString &objectName, QWidget *parent)
    : QWidget(parent), m_proxy(new RecordProxyModel(this)), m_pages(new QStackedWidget(this)),
      m_table(new QTableView(m_pages)), m_loading(spinnerPage(m_pages)),
      m_empty(
          new EmptyState(Glyph::inventory, tr("Nothing here yet"), std::nullopt, std::nullopt, {}, m_pages)),
      m_noMatches(new EmptyState(Glyph::search, tr("No matches"),
                                 tr("Nothing matches the search. Try fewer or other words."), std::nullopt,
                                 {}, m_pages)),
      m_money(new MoneyDelegate(this)), m_quantity(new QuantityDelegate(this)),
      m_failureTitle(tr("Could not load"))
{
    setObjectName(objectName);
    m_table->setObjectName(objectName + QStringLiteral("Table"));
    m_noMatches->setObjectName(QStringLiteral("noMatches"));
    m_table->setModel(m_proxy);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    // Fixed row heights and no sizing to contents: a long list costs only
    // the rows on screen.
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(36);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setHighlightSections(false);
    // Unsorted until the user picks a column: the records' own order first.
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the indicator's column, so the indicator is set to none
    // first.
    m_table->setSortingEnabled(true);
    connect(m_table, &QTableView::activated, this,
            [this](const QModelIndex &index) { Q_EMIT recordActivated(sourceRow(index.row())); });

    for (QWidget *page : {static_cast<QWidget *>(m_table), m_loading, m_empty, m_noMatches})
        m_pages->addWidget(page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &RecordListView::followModel);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &RecordListView::followModel);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &RecordListView::followModel);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &RecordListView::followModel);
    // m_state is already empty, so this emits nothing; it only brings the empty page forward in
    // place of the table, which was added first.
    setState(State::empty);
}

// Null is accepted and leads to the empty state. The former model is disconnected first, or its
// resets would still change the page.
void RecordListView::setModel(RecordTableModel *model)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_proxy->setSourceModel(model);
    if (model) {
        // Connected after setSourceModel(), so the proxy has handled a reset before its rows are
        // counted.
        connect(model, &QAbstractItemModel::modelReset, this, &RecordListView::showRecords);
        connect(model, &QAbstractItemModel::columnsInserted, this, &RecordListView::applyDelegates);
    }
    applyDelegates();
    showRecords();
}

void RecordListView::applyDelegates()
{
    if (!m_model)
        return;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        QAbstractItemDelegate *d = nullptr;
        switch (m_model->columnKind(c)) {
        case ColumnKind::money:
            d = m_money;
            break;
        case ColumnKind::quantity:
            d = m_quantity;
            break;
        case ColumnKind::text:
            break;
        }
        // Null for a text column also takes away a delegate left there by an earlier model.
        m_table->setItemDelegateForColumn(c, d);
    }
}

void RecordListView::setEmptyState(Glyph glyph, const QString &title, std::optional<QString> message,
                                   std::optional<QString> actionLabel, std::function<void()> onAction)
{
    auto *state = new EmptyState(glyph, title, std::move(message), std::move(actionLabel),
                                 std::move(onAction), m_pages);
    // The new page takes the old one's place in the stack before the old is deleted. Whether that
    // one was showing is read first, since its deletion makes the stack pick another page.
    m_pages->insertWidget(m_pages->indexOf(m_empty), state);
    const bool shown = m_pages->currentWidget() == m_empty;
    delete m_empty;
    m_empty = state;
    if (shown)
        m_pages->setCurrentWidget(m_empty);
}

void RecordListView::setNoMatchesState(Glyph glyph, const QString &title, const QString &message)
{
    auto *state = new EmptyState(glyph, title, message, std::nullopt, {}, m_pages);
    state->setObjectName(QStringLiteral("noMatches"));
    m_pages->insertWidget(m_pages->indexOf(m_noMatches), state);
    const bool shown = m_pages->currentWidget() == m_noMatches;
    delete m_noMatches;
    m_noMatches = state;
    if (shown)
        m_pages->setCurrentWidget(m_noMatches);
}

void RecordListView::setFailureTitle(const QString &title)
{
    m_failureTitle = title;
}

void RecordListView::setFailurePrefix(const QString &prefix, Prefix when)
{
    m_failurePrefix = prefix;
    m_prefixWhen = when;
}

void RecordListView::setCurrency(const QString &code)
{
    m_money->setCurrency(code);
    // A new code changes no model data, so the table has to be told to repaint.
    m_table->viewport()->update();
}

int RecordListView::beginLoad()
{
    setState(State::loading);
    // Numbers start at 1. If a second load begins before the first answers, the first holds 1
    // while m_load is 2, so isCurrentLoad(1) is false and loadRecords() drops its answer.
    return ++m_load;
}

void RecordListView::showFailure(std::exception_ptr error)
{
    const Failure failure = failureFrom(error);
    auto *state = new EmptyState(
        failure.offline ? Glyph::cloudOff : Glyph::errorOutline, m_failureTitle,
        prefixed(failure, m_failurePrefix, m_prefixWhen), tr("Retry"), [this] { Q_EMIT retryRequested(); },
        m_pages);
    state->setObjectName(QStringLiteral("loadFailure"));
    if (m_failure) {
        // The old page lives until the event loop runs again, as its Retry button may still be
        // handling the click that led here. Its name is cleared so a lookup finds only the new
        // page.
        m_failure->setObjectName(QString());
        m_pages->removeWidget(m_failure);
        m_failure->deleteLater();
    }
    m_failure = state;
    m_pages->addWidget(m_failure);
    setState(failure.offline ? State::offline : State::failed);
}

// With 40 records and a filter that hides them all this gives noMatches; with no records it gives
// empty, filter or not.
void RecordListView::showRecords()
{
    if (m_proxy->rowCount() > 0)
        setState(State::records);
    else if (m_model && m_model->rowCount() > 0 && m_proxy->isFiltering())
        setState(State::noMatches);
    else
        setState(State::empty);
}

void RecordListView::followModel()
{
    // Rows coming and going while loading or failed belong to no answer yet.
    if (m_state == State::loading || m_state == State::failed || m_state == State::offline)
        return;
    showRecords();
}

// Sorted so that model row 7 stands on top, view row 0 gives 7. A row outside the table gives -1.
int RecordListView::sourceRow(int viewRow) const
{
    return m_proxy->mapToSource(m_proxy->index(viewRow, 0)).row();
}

void RecordListView::setState(State state)
{
    QWidget *page = nullptr;
    switch (state) {
    case State::records:
        page = m_table;
        break;
    case State::empty:
        page = m_empty;
        break;
    case State::noMatches:
        page = m_noMatches;
        break;
    case State::loading:
        page = m_loading;
        break;
    case State::failed:
    case State::offline:
        page = m_failure;
        break;
    }
    // Done before the comparison, because a second failure in a row brings a new page with the
    // same state.
    m_pages->setCurrentWidget(page);
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

} // namespace tandivo::ui
