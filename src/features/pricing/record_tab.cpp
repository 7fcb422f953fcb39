/*
 * Gives a tab its record list, its row of action buttons and the guarded run of an action. A
 * subclass calls addList before addActions, because enabling the buttons already asks the list for
 * its chosen row. From then on, selection changes, model resets and the start and end of an action
 * lead to updateActions, which works out each button's state afresh from the chosen row and
 * m_acting.
 */
#include "features/pricing/record_tab.h"

#include "services/scope/app_scope.h"
#include "services/settings/settings_provider.h"
#include "shared/ui/guarded.h"
#include "shared/ui/record_list_view.h"

#include "core/async.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tandivo::pricing {

RecordTab::RecordTab(AppScope &scope, const QString &objectName, QWidget *parent)
    : QWidget(parent), m_scope(scope), m_layout(new QVBoxLayout(this))
{
    setObjectName(objectName);
}

void RecordTab::addList(const QString &listName, ui::RecordTableModel *model)
{
    m_model = model;
    m_list = new ui::RecordListView(listName, this);
    m_list->setModel(m_model);
    // Few rows: each column as wide as its text, the last one takes the rest.
    m_list->table()->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_list->table()->horizontalHeader()->setStretchLastSection(true);
    connect(m_list, &ui::RecordListView::retryRequested, this, [this] { startDetached(load()); });
    // A table view gets a new selection model when its model is set, so this connection has to
    // come after setModel.
    connect(m_list->table()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RecordTab::updateActions);
    // A reset clears the current row without emitting currentRowChanged, so the buttons would stay
    // enabled with no row chosen.
    connect(m_model, &QAbstractItemModel::modelReset, this, &RecordTab::updateActions);
    m_layout->addWidget(m_list, 1);
}

void RecordTab::addActions(QList<RecordAction> actions, QPushButton *add)
{
    m_actions = std::move(actions);
    auto *row = new QHBoxLayout;
    for (const RecordAction &a : m_actions) {
        row->addWidget(a.button);
        // The row is looked up at the moment of the click, and the action function is copied into
        // the handler.
        connect(a.button, &QPushButton::clicked, this, [this, run = a.run] {
            if (const std::optional<int> chosen = selectedRow(); chosen && !m_acting)
                run(*chosen);
        });
    }
    row->addStretch(1);
    row->addWidget(add);
    m_layout->addLayout(row);
    updateActions();
}

bool RecordTab::loadEnded(int ticket, const std::exception_ptr &failed)
{
    // The ticket is checked before the failure, so an overtaken load cannot put its error over the
    // newer one's list.
    if (!m_list->isCurrentLoad(ticket))
        return false;
    if (failed) {
        m_list->showFailure(failed);
        return false;
    }
    return true;
}

std::optional<int> RecordTab::selectedRow() const
{
    const QModelIndex current = m_list->table()->selectionModel()->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    // Actions take rows of the model, while the current index belongs to the table, so the row is
    // translated and then checked against the model's size.
    const int row = m_list->sourceRow(current.row());
    if (row < 0 || row >= m_model->rowCount())
        return std::nullopt;
    return row;
}

void RecordTab::updateActions()
{
    const std::optional<int> chosen = selectedRow();
    for (const RecordAction &a : m_actions)
        a.button->setEnabled(chosen && !m_acting && (!a.applies || a.applies(*chosen)));
}

QString RecordTab::currency() const
{
    return m_scope.settings().settings().currency;
}

QCoro::Task<> RecordTab::confirmAndRun(ui::Question question, std::function<QCoro::Task<>()> act)
{
    if (m_acting)
        co_return;
    QPointer<RecordTab> self(this);
    QCoro::Task<bool> asking = ui::confirm(this, std::move(question));
    const bool yes = co_await std::move(asking);
    // m_acting is tested again because two questions may have been open together: the first yes
    // sets it, and the second is then dropped.
    if (!self || !yes || m_acting)
        co_return;
    m_acting = true;
    updateActions();
    // `act` is a by-value parameter of this coroutine, so what it captured stays alive until the
    // task it returned has finished.
    QCoro::Task<> acting = act();
    const bool done = co_await ui::guarded(this, std::move(acting));
    if (!self)
        co_return;
    // Cleared after a failure too, so the user can try again; only a success loads the list anew.
    m_acting = false;
    updateActions();
    if (done)
        co_await load();
}

} // namespace tandivo::pricing
