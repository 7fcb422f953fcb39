/*
 * Shows a line model in one of two modes, wired up once in the constructor. With alwaysOpen,
 * editable cells and buttons hold persistent editors, the table itself takes no focus and its
 * height follows the row count; with onDemand, cells are painted and an editor opens on a click, a
 * key or a call. Model signals for new rows and resets lead to openEditors, which ends in
 * fitHeight. Moving the focus, whether by Tab, to a new line or to a problem, works by finding a
 * cell's editor through indexWidget.
 */
#include "shared/ui/line_table.h"

#include "shared/ui/reveal.h"

#include "shared/ui/buttons.h"
#include "shared/ui/line_delegate.h"
#include "shared/ui/line_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace tandivo::ui {

LineTable::LineTable(LineTableModel *model, const QString &objectName, QWidget *parent, LineEditing editing)
    : QTableView(parent), m_model(model), m_editing(editing)
{
    setObjectName(objectName);
    // The model and the delegate must both be set before openEditors runs below, as the view
    // creates editors through them.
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
        // Connected after setModel, so the view's own handlers have taken in the new rows by the
        // time editors are opened on them.
        connect(model, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex &, int first, int last) { openEditors(first, last); });
        // The view drops the editors of removed rows itself; only the height is left to adjust.
        connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { fitHeight(); });
        connect(model, &QAbstractItemModel::modelReset, this,
                [this] { openEditors(0, m_model->rowCount() - 1); });
        // Lines the model already held send no signal. For an empty model the last row is -1, so
        // the loop does nothing and just the height is set.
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
            // A cell whose editor is already open is left alone.
            if ((index.flags() & Qt::ItemIsEditable) && !indexWidget(index))
                edit(index);
        });
    }
}

void LineTable::setRowHeight(int height)
{
    // Stored first, because fitHeight multiplies by it.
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
            // A button gets its widget even while disabled, since setEditorData can enable it
            // later. Other cells that are not editable at this moment are skipped and stay
            // painted.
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
    // With a header of 30 pixels and three rows of 40 this gives 30 + 120 + 2 = 152, so the rows
    // need no scroll bar, which this mode turns off.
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
        // A column without a fixed width counts for at least one share, so a stretch of 0 still
        // gets room.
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
        // Multiplied before dividing, to lose less to rounding. Example: a viewport of 501 with
        // one fixed column of 100 and stretches 1 and 2 leaves 401 for 3 shares, giving 133 and
        // 267; the remaining pixel makes the last one 268.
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
    // While an on-demand editor is open the keys belong to it, so neither shortcut applies.
    if (current.isValid() && state() != EditingState) {
        if (m_model->spec(current.column()).kind == CellKind::button &&
            (enter || event->key() == Qt::Key_Space)) {
            // The press may remove the current row, so nothing touches `current` afterwards.
            m_model->press(current.row(), current.column());
            return;
        }
        // EditKeyPressed stands for the platform's own edit key, which need not be Enter, so Enter
        // is handled here.
        if (enter && (current.flags() & Qt::ItemIsEditable) && m_editing == LineEditing::onDemand) {
            edit(current);
            return;
        }
    }
    // Every editor is open: Enter in one is the page's (a form saves on it).
    if (enter && m_editing == LineEditing::alwaysOpen) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

namespace {

bool takesTab(const QWidget *w)
{
    // A composite field may hand its focus to an inner widget and have no tab policy of its own,
    // so a focus proxy counts as well.
    return w->isVisible() && w->isEnabled() && ((w->focusPolicy() & Qt::TabFocus) || w->focusProxy());
}

} // namespace

bool LineTable::tabFrom(QWidget *focus, bool next)
{
    if (m_editing != LineEditing::alwaysOpen || !focus)
        return false;
    const int columns = m_model->columnCount();
    // Cells are numbered row by row: with 4 columns, cell 6 is row 1 (6 / 4), column 2 (6 % 4).
    const int cells = m_model->rowCount() * columns;
    int at = -1;
    for (int i = 0; i < cells && at < 0; ++i) {
        QWidget *e = indexWidget(m_model->index(i / columns, i % columns));
        // The focus may sit on a widget inside the cell's editor, so an ancestor of it matches
        // too.
        if (e && (e == focus || e->isAncestorOf(focus)))
            at = i;
    }
    if (at < 0)
        return false;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    for (int i = at + (next ? 1 : -1); i >= 0 && i < cells; i += next ? 1 : -1) {
        // Cells without an editor give null and are stepped over, as are hidden or disabled
        // editors.
        QWidget *e = indexWidget(m_model->index(i / columns, i % columns));
        if (e && takesTab(e)) {
            e->setFocus(reason);
            return true;
        }
    }
    // Past the ends: the chain of the page from the table on, its own fields
    // left out (a line added later joined the chain at its end).
    for (QWidget *w = next ? nextInFocusChain() : previousInFocusChain(); w && w != this;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        // The focus chain is a ring, so the loop ends when it comes back to the table. The table's
        // own children are left out because the cell loop above has already tried them in reading
        // order.
        if (!isAncestorOf(w) && !w->focusProxy() && takesTab(w) && w->window() == window()) {
            w->setFocus(reason);
            return true;
        }
    }
    // False tells the caller to fall back on Qt's own Tab handling.
    return false;
}

bool LineTable::focusNextPrevChild(bool next)
{
    // With onDemand tabFrom returns false at once, so the inherited behaviour applies.
    if (tabFrom(QApplication::focusWidget(), next))
        return true;
    return QTableView::focusNextPrevChild(next);
}

bool LineTable::focusLine(int row)
{
    // Looks for the line's first editable cell that is not a button. A row out of range gives
    // invalid indexes without flags, so the loop runs out and returns false.
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const QModelIndex at = m_model->index(row, column);
        const CellKind kind = m_model->spec(column).kind;
        if (kind == CellKind::shown || kind == CellKind::button || !(at.flags() & Qt::ItemIsEditable))
            continue;
        scrollTo(at);
        if (m_editing == LineEditing::onDemand) {
            // The table takes the focus before the editor opens; the other way round it would pull
            // the focus out of the new editor.
            setFocus(Qt::OtherFocusReason);
            setCurrentIndex(at);
            if (!indexWidget(at))
                edit(at);
        }
        QWidget *editor = indexWidget(at);
        if (!editor)
            return false;
        editor->setFocus(Qt::OtherFocusReason);
        reveal(editor);
        return true;
    }
    return false;
}

QPushButton *addLineButton(LineTable *table, const QString &objectName, const QString &text, QWidget *parent,
                           std::function<void()> add)
{
    QPushButton *b = button(ButtonRole::text, objectName, text, parent, Glyph::add);
    QObject::connect(b, &QPushButton::clicked, table, [table, add = std::move(add)] {
        // `added` lives on this stack frame and is captured by reference, so the watch must be cut
        // before the lambda returns, and only rows inserted while add() runs are seen. If add()
        // inserts nothing it stays -1 and the focus does not move; after several insertions the
        // last one wins.
        int added = -1;
        const QMetaObject::Connection watch =
            QObject::connect(table->model(), &QAbstractItemModel::rowsInserted, table,
                             [&added](const QModelIndex &, int, int last) { added = last; });
        add();
        QObject::disconnect(watch);
        if (added >= 0)
            table->focusLine(added);
    });
    return b;
}

void LineTable::editNextLine(const QModelIndex &from)
{
    // The next cell is only made current, not opened. On the last line, or when the commit removed
    // the line, the current cell is left as it is.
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
        // The cell may already be open, in which case its editor is used as it stands.
        if (!indexWidget(at))
            edit(at);
    }
    if (QWidget *editor = indexWidget(at)) {
        editor->setFocus(Qt::OtherFocusReason);
        reveal(editor);
    } else {
        // No editor could be had for the cell, so the table as a whole is brought into view.
        reveal(this);
    }
    // Rows are counted from 1 for the reader. Title and message go in through a single arg() call,
    // so a "%3" inside a title is not taken for the message's place.
    return tr("Row %1, %2: %3")
        .arg(problem->row + 1)
        .arg(m_model->headerData(problem->column, Qt::Horizontal).toString(), problem->message);
}

} // namespace tandivo::ui
