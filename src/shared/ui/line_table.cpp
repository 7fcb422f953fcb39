#include "shared/ui/line_table.h"

#include "shared/ui/line_delegate.h"
#include "shared/ui/line_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace tandivo::ui {

LineTable::LineTable(LineTableModel *model, const QString &objectName, QWidget *parent, LineEditing editing)
    : QTableView(parent), m_model(model), m_editing(editing)
{
    setObjectName(objectName);
    setModel(model);
    setItemDelegate(new LineDelegate(this));
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    if (editing == LineEditing::alwaysOpen) {
        // Every cell is its own field: the fields take the focus, the table none.
        setSelectionMode(QAbstractItemView::NoSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFocusPolicy(Qt::NoFocus);
        setShowGrid(false);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { openEditors(first, last); });
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { fitHeight(); });
        connect(model, &QAbstractItemModel::modelReset, this,
                [this] { openEditors(0, m_model->rowCount() - 1); });
        openEditors(0, model->rowCount() - 1);
    } else {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        // The arrows move from cell to cell without opening editors; typing, F2,
        // Enter or a click edits the cell.
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
        setTabKeyNavigation(true);
        connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
            if ((index.flags() & Qt::ItemIsEditable) && !indexWidget(index))
                edit(index);
        });
    }
}

void LineTable::setRowHeight(int height)
{
    m_rowHeight = height;
    verticalHeader()->setDefaultSectionSize(height);
    fitHeight();
}

QWidget *LineTable::editorAt(int row, int column) const
{
    return indexWidget(m_model->index(row, column));
}

void LineTable::openEditors(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const QModelIndex at = m_model->index(row, column);
            const CellKind kind = m_model->spec(column).kind;
            if (kind == CellKind::shown || (kind != CellKind::button && !(at.flags() & Qt::ItemIsEditable)))
                continue;
            openPersistentEditor(at);
            // The view selects a new line edit's text; a row of fields should not look selected.
            if (auto *edit = qobject_cast<QLineEdit *>(indexWidget(at)))
                edit->deselect();
        }
    }
    fitHeight();
}

void LineTable::fitHeight()
{
    if (m_editing != LineEditing::alwaysOpen)
        return;
    setFixedHeight(horizontalHeader()->sizeHint().height() + m_model->rowCount() * m_rowHeight + 2);
}

void LineTable::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    spreadColumns();
}

void LineTable::spreadColumns()
{
    const int columns = m_model->columnCount();
    int fixed = 0;
    int shares = 0;
    for (int c = 0; c < columns; ++c) {
        const LineTableModel::CellSpec s = m_model->spec(c);
        if (s.width > 0)
            fixed += s.width;
        else
            shares += std::max(1, s.stretch);
    }
    const int room = std::max(0, viewport()->width() - fixed);
    int used = 0;
    int lastShared = -1;
    for (int c = 0; c < columns; ++c) {
        const LineTableModel::CellSpec s = m_model->spec(c);
        const int w = s.width > 0 ? s.width : room * std::max(1, s.stretch) / std::max(1, shares);
        if (s.width <= 0)
            lastShared = c;
        setColumnWidth(c, w);
        used += w;
    }
    // What rounding left over goes to the last shared column (else the last one).
    const int rest = viewport()->width() - used;
    const int taker = lastShared >= 0 ? lastShared : columns - 1;
    if (taker >= 0 && rest > 0)
        setColumnWidth(taker, columnWidth(taker) + rest);
}

void LineTable::keyPressEvent(QKeyEvent *event)
{
    const QModelIndex current = currentIndex();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (current.isValid() && state() != EditingState) {
        if (m_model->spec(current.column()).kind == CellKind::button &&
            (enter || event->key() == Qt::Key_Space)) {
            m_model->press(current.row(), current.column());
            return;
        }
        if (enter && (current.flags() & Qt::ItemIsEditable)) {
            edit(current);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void LineTable::editNextLine(const QModelIndex &from)
{
    setFocus(Qt::OtherFocusReason);
    if (from.isValid() && from.row() + 1 < m_model->rowCount())
        setCurrentIndex(m_model->index(from.row() + 1, from.column()));
}

std::optional<QString> LineTable::revealProblem()
{
    const std::optional<LineTableModel::CellProblem> problem = m_model->firstProblem();
    if (!problem)
        return std::nullopt;
    const QModelIndex at = m_model->index(problem->row, problem->column);
    scrollTo(at);
    if (m_editing == LineEditing::onDemand) {
        setCurrentIndex(at);
        if (!indexWidget(at))
            edit(at);
    }
    if (QWidget *editor = indexWidget(at))
        editor->setFocus(Qt::OtherFocusReason);
    return tr("Row %1, %2: %3")
        .arg(problem->row + 1)
        .arg(m_model->headerData(problem->column, Qt::Horizontal).toString(), problem->message);
}

} // namespace tandivo::ui
