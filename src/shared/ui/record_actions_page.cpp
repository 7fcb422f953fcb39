/*
 * Turns a row chosen in a record list into a call on one of the registered actions, by button,
 * double click, Enter or Delete. Input goes through chosenRow(), which maps the table's current
 * row to a model row, and is dropped while m_acting is set. runAndReload() raises that flag around
 * the work and runs the loader after a success. setList() comes first, since it creates the row of
 * buttons that addAction() and setAddButton() fill.
 */
#include "shared/ui/record_actions_page.h"

#include "shared/ui/guarded.h"
#include "shared/ui/record_list_view.h"
#include "shared/ui/record_model.h"

#include "core/async.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tandivo::ui {

namespace {

constexpr int rowsMeasuredAtLeast = 24;

} // namespace

RecordActionsPage::RecordActionsPage(const QString &objectName, QWidget *parent)
    : QWidget(parent), m_column(new QVBoxLayout(this))
{
    setObjectName(objectName);
}

void RecordActionsPage::setList(const QString &listName, RecordTableModel *model)
{
    m_model = model;
    m_list = new RecordListView(listName, this);
    m_list->setModel(model);
    // Each column as wide as its text in the rows a user sees, the last one
    // takes the rest. Sized to contents, the header measured a thousand rows
    // on every reset: some 80 ms for a long list.
    m_list->table()->horizontalHeader()->setStretchLastSection(true);
    m_list->table()->installEventFilter(this);
    QAbstractItemModel *shown = m_list->table()->model();
    connect(shown, &QAbstractItemModel::modelReset, this, &RecordActionsPage::fitColumns);
    connect(shown, &QAbstractItemModel::layoutChanged, this, &RecordActionsPage::fitColumns);
    connect(shown, &QAbstractItemModel::rowsInserted, this, &RecordActionsPage::fitColumns);
    connect(shown, &QAbstractItemModel::dataChanged, this, &RecordActionsPage::fitColumns);
    connect(m_list, &RecordListView::retryRequested, this, &RecordActionsPage::reload);
    connect(m_list, &RecordListView::recordActivated, this, [this] { runKeyed(ActionKey::open); });
    // The view's setModel() changes only the proxy's source, so the table keeps this selection
    // model.
    connect(m_list->table()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RecordActionsPage::updateActions);
    // A reset clears the current row without a currentRowChanged, so the buttons are refreshed
    // here as well.
    connect(model, &QAbstractItemModel::modelReset, this, &RecordActionsPage::updateActions);
    m_column->addWidget(m_list, 1);
    m_actionRow = new QHBoxLayout;
    m_actionRow->addStretch(1);
    m_column->addLayout(m_actionRow);
    fitColumns();
}

void RecordActionsPage::fitColumns()
{
    QTableView *table = m_list->table();
    const QAbstractItemModel *shown = table->model();
    QHeaderView *columns = table->horizontalHeader();
    // The rows in view, and at least a screenful before the list is laid out.
    const int rowHeight = std::max(1, table->verticalHeader()->defaultSectionSize());
    // With 36-pixel rows, a viewport 720 high gives 21 and is raised to 24; one 1080 high gives
    // 31. The extra row covers one partly scrolled into view.
    const int inView = std::max(table->viewport()->height() / rowHeight + 1, rowsMeasuredAtLeast);
    const int first = std::max(0, table->rowAt(0));
    const int end = std::min(shown->rowCount(), first + inView);
    for (int c = 0; c + 1 < shown->columnCount(); ++c) {
        int width = columns->sectionSizeHint(c);
        for (int r = first; r < end; ++r)
            width = std::max(width, table->sizeHintForIndex(shown->index(r, c)).width());
        columns->resizeSection(c, width);
    }
}

void RecordActionsPage::addAction(RecordAction action)
{
    // The index is the count so far, which lies before the stretch: a third action goes in at 2,
    // after the first two.
    m_actionRow->insertWidget(int(m_actions.size()), action.button);
    // Holds its own copy of `run`, as `action` is moved into m_actions below; the row is read at
    // the click, not now.
    connect(action.button, &QPushButton::clicked, this, [this, run = action.run] {
        if (const std::optional<int> row = chosenRow(); row && !m_acting)
            run(*row);
    });
    m_actions.append(std::move(action));
    updateActions();
}

void RecordActionsPage::setAddButton(QPushButton *add)
{
    m_actionRow->addWidget(add);
}

void RecordActionsPage::setLoader(std::function<QCoro::Task<>()> load)
{
    m_load = std::move(load);
}

void RecordActionsPage::reload()
{
    if (m_load)
        startDetached(m_load());
}

std::optional<int> RecordActionsPage::chosenRow() const
{
    if (!m_list)
        return std::nullopt;
    const QModelIndex current = m_list->table()->selectionModel()->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    const int row = m_list->sourceRow(current.row());
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    return row;
}

void RecordActionsPage::updateActions()
{
    const std::optional<int> row = chosenRow();
    // `applies` is called only with a row in hand, and an action without one fits each record.
    for (const RecordAction &a : std::as_const(m_actions))
        a.button->setEnabled(row && !m_acting && (!a.applies || a.applies(*row)));
}

// Runs the first action with this key that applies to the row, so two actions may share a key,
// such as one for running records and one for stopped ones.
void RecordActionsPage::runKeyed(ActionKey key)
{
    const std::optional<int> row = chosenRow();
    if (!row || m_acting)
        return;
    for (const RecordAction &a : std::as_const(m_actions)) {
        if (a.key == key && (!a.applies || a.applies(*row))) {
            a.run(*row);
            return;
        }
    }
}

bool RecordActionsPage::eventFilter(QObject *watched, QEvent *event)
{
    if (m_list && watched == m_list->table() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        runKeyed(ActionKey::remove);
        // Delete is taken even when no action ran, so the table does not handle it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> RecordActionsPage::confirmAndRun(Question question, std::function<QCoro::Task<>()> act)
{
    if (m_acting)
        co_return;
    QPointer<RecordActionsPage> self(this);
    QCoro::Task<bool> asking = confirm(this, std::move(question));
    const bool yes = co_await std::move(asking);
    // The page may be gone, or another action under way, by the time the question is answered.
    if (!self || !yes || m_acting)
        co_return;
    QCoro::Task<> running = runAndReload(std::move(act));
    co_await std::move(running);
}

QCoro::Task<> RecordActionsPage::runAndReload(std::function<QCoro::Task<>()> act)
{
    if (m_acting)
        co_return;
    QPointer<RecordActionsPage> self(this);
    // Set before act() is called, so a second call made meanwhile finds it and returns.
    m_acting = true;
    updateActions();
    QCoro::Task<> acting = act();
    const bool done = co_await guarded(this, std::move(acting));
    if (!self)
        co_return;
    // Cleared before loading, so a slow or failing load does not keep the buttons disabled.
    m_acting = false;
    updateActions();
    if (!done || !m_load)
        co_return;
    QCoro::Task<> loading = m_load();
    co_await std::move(loading);
}

} // namespace tandivo::ui
