#include "shared/ui/block_table_model.h"

#include "shared/ui/theme.h"

#include <QBrush>
#include <QFont>

#include <algorithm>
#include <limits>
#include <vector>

namespace tandivo::ui {

namespace {

// Numbers as sort keys; a cell without one below every number.
double blockNumberKey(const BlockCell &cell)
{
    return cell.number.value_or(-std::numeric_limits<double>::infinity());
}

} // namespace

BlockTableModel::BlockTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void BlockTableModel::setBlock(Block block)
{
    beginResetModel();
    m_block = std::move(block);
    if (m_sortColumn >= m_block.columns.size())
        m_sortColumn = -1;
    arrange();
    endResetModel();
    Q_EMIT arranged();
}

void BlockTableModel::setTotalsRule(BlockTotalsRule rule)
{
    beginResetModel();
    m_rule = std::move(rule);
    workOutTotals();
    endResetModel();
    Q_EMIT arranged();
}

void BlockTableModel::setRowLimit(std::optional<int> limit)
{
    if (limit)
        limit = std::max(0, *limit);
    if (limit == m_limit)
        return;
    beginResetModel();
    m_limit = limit;
    endResetModel();
    Q_EMIT arranged();
}

void BlockTableModel::sortBy(int column, bool ascending)
{
    if (column < -1 || column >= m_block.columns.size())
        column = -1;
    if (column == m_sortColumn && ascending == m_ascending)
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where the remembered indexes (the current row, a selection) were.
    const QModelIndexList before = persistentIndexList();
    QList<int> beforeRows;
    beforeRows.reserve(before.size());
    for (const QModelIndex &i : before)
        beforeRows.append(blockRow(i.row()));

    m_sortColumn = column;
    m_ascending = ascending;
    arrange();

    if (!before.isEmpty()) {
        const int shown = bodyRowsShown();
        std::vector<int> position(size_t(m_block.rows.size()), -1);
        for (int r = 0; r < shown; ++r)
            position[size_t(m_order.at(r))] = r;
        for (int k = 0; k < m_serviceTotals.size(); ++k)
            position[size_t(m_serviceTotals.at(k))] = shown + int(k);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype k = 0; k < before.size(); ++k) {
            const int was = beforeRows.at(k);
            // The totals row stays last; a row sorted out of the limit is gone.
            const int row = was < 0 ? rowCount() - 1 : position[size_t(was)];
            after.append(row < 0 ? QModelIndex() : index(row, before.at(k).column()));
        }
        changePersistentIndexList(before, after);
    }
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    Q_EMIT arranged();
}

void BlockTableModel::sort(int column, Qt::SortOrder order)
{
    sortBy(column, order == Qt::AscendingOrder);
}

void BlockTableModel::arrange()
{
    m_order.clear();
    m_serviceTotals.clear();
    m_order.reserve(m_block.rows.size());
    for (int r = 0; r < m_block.rows.size(); ++r)
        (m_block.rows.at(r).serviceTotal ? m_serviceTotals : m_order).append(r);

    if (m_sortColumn >= 0) {
        const int c = m_sortColumn;
        const bool up = m_ascending;
        if (m_block.columns.at(c).numeric) {
            std::vector<double> keys(size_t(m_block.rows.size()));
            for (int r : std::as_const(m_order))
                keys[size_t(r)] = blockNumberKey(m_block.rows.at(r).cell(c));
            std::stable_sort(m_order.begin(), m_order.end(), [&keys, up](int a, int b) {
                return up ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(b)] < keys[size_t(a)];
            });
        } else {
            std::vector<QString> keys(size_t(m_block.rows.size()));
            for (int r : std::as_const(m_order))
                keys[size_t(r)] = m_block.rows.at(r).cell(c).text.toLower();
            // QString's own order compares UTF-16 code by code, whatever the locale.
            std::stable_sort(m_order.begin(), m_order.end(), [&keys, up](int a, int b) {
                return up ? keys[size_t(a)] < keys[size_t(b)] : keys[size_t(b)] < keys[size_t(a)];
            });
        }
    }
    workOutTotals();
}

void BlockTableModel::workOutTotals()
{
    m_totals.clear();
    if (m_rule && m_serviceTotals.isEmpty())
        m_totals = m_rule(m_block.columns, BlockRowsView(m_block.rows, m_order));
}

int BlockTableModel::bodyRowsShown() const
{
    const int all = int(m_order.size());
    return m_limit ? std::min(all, *m_limit) : all;
}

bool BlockTableModel::hasTotalsRow() const
{
    return bool(m_rule) && m_serviceTotals.isEmpty() && !m_block.columns.isEmpty();
}

BlockTableModel::RowKind BlockTableModel::rowKind(int row) const
{
    const int shown = bodyRowsShown();
    if (row < shown)
        return RowKind::body;
    return row - shown < m_serviceTotals.size() ? RowKind::serviceTotal : RowKind::totals;
}

int BlockTableModel::blockRow(int row) const
{
    const int shown = bodyRowsShown();
    if (row < 0)
        return -1;
    if (row < shown)
        return m_order.at(row);
    if (row - shown < m_serviceTotals.size())
        return m_serviceTotals.at(row - shown);
    return -1;
}

const BlockCell &BlockTableModel::cellAt(int row, int column) const
{
    static const BlockCell empty;
    const int r = blockRow(row);
    if (r >= 0)
        return m_block.rows.at(r).cell(column);
    return column >= 0 && column < m_totals.size() ? m_totals.at(column) : empty;
}

int BlockTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || m_block.columns.isEmpty())
        return 0;
    return bodyRowsShown() + int(m_serviceTotals.size()) + (hasTotalsRow() ? 1 : 0);
}

int BlockTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_block.columns.size());
}

QVariant BlockTableModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const BlockColumn &column = m_block.columns.at(index.column());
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
    if (orientation != Qt::Horizontal || section < 0 || section >= m_block.columns.size())
        return {};
    const BlockColumn &column = m_block.columns.at(section);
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
