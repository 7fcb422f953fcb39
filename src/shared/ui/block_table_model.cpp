/*
 * Keeps a block unchanged behind a shared pointer and shows it through an arrangement: lists of
 * row numbers plus totals cells. A new block, rule or sort goes through rearrange(), which calls
 * the static arrange() directly or in a coroutine that brings the result back to apply(). The row
 * limit is no part of the arrangement and is applied when rows are counted and looked up. Row
 * numbers in the arrangement index the current block, so the two must be replaced within the same
 * reset.
 */
#include "shared/ui/block_table_model.h"

#include "shared/ui/theme.h"

#include "core/async.h"
#include "core/off_thread.h"

#include <QBrush>
#include <QFont>
#include <QPointer>

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace tandivo::ui {

namespace {

// Numbers as sort keys; a cell without one below every number.
double blockNumberKey(const BlockCell &cell)
{
    // Minus infinity puts a cell without a number first when ascending and last when descending.
    return cell.number.value_or(-std::numeric_limits<double>::infinity());
}

} // namespace

// Starting with an empty block keeps m_block non-null, as the other methods dereference it without
// a check.
BlockTableModel::BlockTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_block(std::make_shared<const Block>())
{}

// Work still running on another thread holds its own reference to the block, so the rows outlive
// the model as long as that work needs them.
BlockTableModel::~BlockTableModel()
{
    // A long block takes longer to free than a frame lasts.
    if (isLong())
        releaseOffThread(std::move(m_block));
}

// Two passes: the first finds each column's greatest length, the second collects the rows that
// reach it or fall one short. With a longest text of 12 characters, rows of 12 and 11 qualify and
// one of 10 does not. Rows may have fewer cells than there are columns.
QList<QList<int>> BlockTableModel::longestTexts(const Block &block, const QList<int> &rows)
{
    const qsizetype columns = block.columns.size();
    std::vector<qsizetype> longest(size_t(columns), 0);
    for (int r : rows) {
        const BlockRow &row = block.rows.at(r);
        for (qsizetype c = 0; c < std::min(columns, row.cells.size()); ++c)
            longest[size_t(c)] = std::max(longest[size_t(c)], row.cells.at(c).text.size());
    }
    // A character short of the longest still counts: digits and letters differ in width.
    QList<QList<int>> out(columns);
    // Counts the columns whose list is full, so the second pass can stop early once no column has
    // room left.
    qsizetype full = 0;
    for (int r : rows) {
        const BlockRow &row = block.rows.at(r);
        for (qsizetype c = 0; c < std::min(columns, row.cells.size()); ++c) {
            QList<int> &found = out[c];
            if (found.size() == longestPerColumn || row.cells.at(c).text.size() + 1 < longest[size_t(c)])
                continue;
            found.append(r);
            if (found.size() == longestPerColumn && ++full == columns)
                return out;
        }
    }
    return out;
}

BlockTableModel::Arrangement BlockTableModel::arrange(const Block &block, int sortColumn, bool ascending,
                                                      const BlockTotalsRule &rule, bool findLongest)
{
    Arrangement a;
    a.order.reserve(block.rows.size());
    for (int r = 0; r < block.rows.size(); ++r)
        (block.rows.at(r).serviceTotal ? a.serviceTotals : a.order).append(r);
    // Done before the sort and over all rows, so the result depends on the block alone and stays
    // good for later sorts of it.
    if (findLongest)
        a.longest = longestTexts(block, a.order + a.serviceTotals);

    if (sortColumn >= 0 && sortColumn < block.columns.size()) {
        const int c = sortColumn;
        const bool up = ascending;
        if (block.columns.at(c).numeric) {
            // Keys are indexed by block row, not by place in the order, hence sized for all rows
            // even though service totals leave theirs unused.
            std::vector<double> keys(size_t(block.rows.size()));
            for (int r : std::as_const(a.order))
                keys[size_t(r)] = blockNumberKey(block.rows.at(r).cell(c));
            std::stable_sort(a.order.begin(), a.order.end(), [&keys, up](int x, int y) {
                // Descending swaps the operands instead of reversing the result, so ties keep
                // their incoming order both ways: the numbers 5, 7, 5 in rows 0, 1, 2 give 1, 0, 2
                // descending and 0, 2, 1 ascending.
                return up ? keys[size_t(x)] < keys[size_t(y)] : keys[size_t(y)] < keys[size_t(x)];
            });
        } else {
            std::vector<QString> keys(size_t(block.rows.size()));
            for (int r : std::as_const(a.order))
                keys[size_t(r)] = block.rows.at(r).cell(c).text.toLower();
            // QString's own order compares UTF-16 code by code, whatever the locale.
            std::stable_sort(a.order.begin(), a.order.end(), [&keys, up](int x, int y) {
                return up ? keys[size_t(x)] < keys[size_t(y)] : keys[size_t(y)] < keys[size_t(x)];
            });
        }
    }
    // The rule is given the full sorted order, before any limit. This condition must match
    // hasTotalsRow(), which decides whether the row is shown.
    if (rule && a.serviceTotals.isEmpty() && !block.columns.isEmpty())
        a.totals = rule(block.columns, BlockRowsView(block.rows, a.order));
    return a;
}

void BlockTableModel::setBlock(Block block)
{
    beginResetModel();
    std::shared_ptr<const Block> old =
        std::exchange(m_block, std::make_shared<const Block>(std::move(block)));
    m_longest.clear();
    m_longestKnown = false;
    if (m_sortColumn >= m_block->columns.size())
        m_sortColumn = -1;
    // Must run before the reset ends: the old arrangement's row numbers could lie outside the new
    // block.
    rearrange(true);
    endResetModel();
    // Tests the old block's own size, since isLong() now speaks of the new one.
    if (old->rows.size() > m_inlineRows)
        releaseOffThread(std::move(old));
    Q_EMIT arranged();
}

void BlockTableModel::setBlock(Block block, BlockTotalsRule rule)
{
    // Set directly, without sortBy() or setTotalsRule(), so that no arrangement or signal happens
    // before the one reset below.
    m_rule = std::move(rule);
    m_sortColumn = -1;
    m_ascending = false;
    setBlock(std::move(block));
}

void BlockTableModel::setTotalsRule(BlockTotalsRule rule)
{
    // A reset rather than a layout change, because gaining or losing a rule can change the row
    // count.
    beginResetModel();
    m_rule = std::move(rule);
    rearrange(true);
    endResetModel();
    Q_EMIT arranged();
}

void BlockTableModel::setRowLimit(std::optional<int> limit)
{
    // A negative limit counts as 0, which hides the body rows but leaves the totals.
    if (limit)
        limit = std::max(0, *limit);
    if (limit == m_limit)
        return;
    // No new arrangement is needed, and the generation stays as it is, so work under way on a long
    // block still counts.
    beginResetModel();
    m_limit = limit;
    endResetModel();
    Q_EMIT arranged();
}

void BlockTableModel::sortBy(int column, bool ascending)
{
    if (column < -1 || column >= m_block->columns.size())
        column = -1;
    if (column == m_sortColumn && ascending == m_ascending)
        return;
    m_sortColumn = column;
    m_ascending = ascending;
    // For a long block the rows on screen keep their present order until the result arrives.
    rearrange(false);
}

void BlockTableModel::sort(int column, Qt::SortOrder order)
{
    sortBy(column, order == Qt::AscendingOrder);
}

// With inReset the caller has already announced a reset, so the arrangement is stored directly;
// otherwise apply() announces a layout change. The generation also rises for a short block, so
// that a late result for an earlier long one is dropped.
void BlockTableModel::rearrange(bool inReset)
{
    const quint64 generation = ++m_generation;
    if (!isLong()) {
        m_arranging = false;
        Arrangement a = arrange(*m_block, m_sortColumn, m_ascending, m_rule, !m_longestKnown);
        if (inReset) {
            keepLongest(a);
            m_arranged = std::move(a);
        } else {
            apply(std::move(a));
        }
        return;
    }
    // Meanwhile the rows as they came, the totals still to come.
    if (inReset)
        m_arranged = arrange(*m_block, -1, false, {});
    m_arranging = true;
    startDetached(arrangeOffThread(generation));
}

QCoro::Task<> BlockTableModel::arrangeOffThread(quint64 generation)
{
    QPointer<BlockTableModel> self(this);
    // The block is shared, never changed: the other thread reads it safely.
    auto work = [block = m_block, column = m_sortColumn, up = m_ascending, rule = m_rule,
                 findLongest = !m_longestKnown] { return arrange(*block, column, up, rule, findLongest); };
    Arrangement done = co_await runOffThread(std::move(work));
    // The model may be gone after the wait, so self is tested before any member is read. If sorts
    // 5 and 6 overlap, the result of 5 finds m_generation at 6 and is dropped, and m_arranging
    // stays true until 6 is done.
    if (!self || generation != m_generation)
        co_return;
    m_arranging = false;
    apply(std::move(done));
}

// Replaces the arrangement as a layout change and moves persistent indexes along with their rows.
// They are translated to block rows through the old arrangement first, so that step must come
// before m_arranged is overwritten.
void BlockTableModel::apply(Arrangement arrangement)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where the remembered indexes (the current row, a selection) were.
    const QModelIndexList before = persistentIndexList();
    QList<int> beforeRows;
    beforeRows.reserve(before.size());
    for (const QModelIndex &i : before)
        beforeRows.append(blockRow(i.row()));

    keepLongest(arrangement);
    m_arranged = std::move(arrangement);

    if (!before.isEmpty()) {
        const int shown = bodyRowsShown();
        // Maps block row to shown row, -1 for hidden. An order of 2, 0, 1 with a limit of 2 puts
        // row 2 at 0, row 0 at 1 and leaves row 1 at -1.
        std::vector<int> position(size_t(m_block->rows.size()), -1);
        for (int r = 0; r < shown; ++r)
            position[size_t(m_arranged.order.at(r))] = r;
        for (int k = 0; k < m_arranged.serviceTotals.size(); ++k)
            position[size_t(m_arranged.serviceTotals.at(k))] = shown + int(k);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype k = 0; k < before.size(); ++k) {
            const int was = beforeRows.at(k);
            // The totals row stays last; a row sorted out of the limit is gone.
            const int row = was < 0 ? rowCount() - 1 : position[size_t(was)];
            // An invalid index is appended rather than skipped, because the two lists are matched
            // by position.
            after.append(row < 0 ? QModelIndex() : index(row, before.at(k).column()));
        }
        changePersistentIndexList(before, after);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    Q_EMIT arranged();
}

// Moves the list out of the arrangement into the model. An arrangement made without it leaves the
// known one untouched.
void BlockTableModel::keepLongest(Arrangement &arrangement)
{
    if (!arrangement.longest)
        return;
    m_longest = std::move(*arrangement.longest);
    m_longestKnown = true;
    arrangement.longest.reset();
}

int BlockTableModel::bodyRowsShown() const
{
    const int all = int(m_arranged.order.size());
    return m_limit ? std::min(all, *m_limit) : all;
}

// Holds even for a block with columns but no rows, which then shows a totals row alone.
bool BlockTableModel::hasTotalsRow() const
{
    return bool(m_rule) && m_arranged.serviceTotals.isEmpty() && !m_block->columns.isEmpty();
}

// Shown rows run body, service totals, totals. With 300 body rows shown and 2 service totals, rows
// 300 and 301 are service totals. The row is not range-checked here.
BlockTableModel::RowKind BlockTableModel::rowKind(int row) const
{
    const int shown = bodyRowsShown();
    if (row < shown)
        return RowKind::body;
    return row - shown < m_arranged.serviceTotals.size() ? RowKind::serviceTotal : RowKind::totals;
}

int BlockTableModel::blockRow(int row) const
{
    const int shown = bodyRowsShown();
    if (row < 0)
        return -1;
    if (row < shown)
        return m_arranged.order.at(row);
    if (row - shown < m_arranged.serviceTotals.size())
        return m_arranged.serviceTotals.at(row - shown);
    return -1;
}

// Returns a reference, so the fallback cell is static. Totals cells come back empty while a long
// block's totals are still being worked out.
const BlockCell &BlockTableModel::cellAt(int row, int column) const
{
    static const BlockCell empty;
    const int r = blockRow(row);
    if (r >= 0)
        return m_block->rows.at(r).cell(column);
    const QList<BlockCell> &totals = m_arranged.totals;
    return column >= 0 && column < totals.size() ? totals.at(column) : empty;
}

int BlockTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_block->columns.isEmpty())
        return 0;
    // For 1,204 body rows, a limit of 300 and a rule, this gives 301.
    return bodyRowsShown() + int(m_arranged.serviceTotals.size()) + (hasTotalsRow() ? 1 : 0);
}

int BlockTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_block->columns.size());
}

QVariant BlockTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BlockColumn &column = m_block->columns.at(index.column());
    const RowKind kind = rowKind(index.row());
    const BlockCell &cell = cellAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return cell.text;
    case Qt::ToolTipRole:
        // Text cut to the column's width can be read whole.
        return column.numeric || cell.text.isEmpty() ? QVariant() : QVariant(cell.text);
    case numberRole:
        return cell.number ? QVariant(*cell.number) : QVariant();
    case rowKindRole:
        return int(kind);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (column.numeric ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole:
        // Tested before the sign, so a negative total takes the primary colour, not the error one.
        if (kind != RowKind::body)
            return QBrush(color(ColorRole::primary));
        if (column.numeric && cell.number && *cell.number < 0)
            return QBrush(color(ColorRole::error));
        return {};
    case Qt::BackgroundRole:
        return kind == RowKind::body ? QVariant() : QVariant(QBrush(color(ColorRole::totalsTint)));
    case Qt::FontRole:
        if (kind != RowKind::body) {
            // Only the weight: the rest comes from the view.
            QFont f;
            f.setWeight(QFont::Bold);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant BlockTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_block->columns.size())
        return {};
    const BlockColumn &column = m_block->columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return column.title;
    case Qt::TextAlignmentRole:
        return int(Qt::AlignVCenter | (column.numeric ? Qt::AlignRight : Qt::AlignLeft));
    default:
        return {};
    }
}

} // namespace tandivo::ui
