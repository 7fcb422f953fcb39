/*
 * Presents the sale's lines as a flat list and turns each new list into the smallest contiguous
 * removal and insertion that explains it. Views therefore keep their rows for the lines at both
 * ends. The selected line is held by reference rather than by row, so it stays right when rows
 * shift. setLines does not touch the selection, and a selected line that is no longer listed
 * simply has no row.
 */
#include "features/pos/order/order_lines_model.h"

#include "features/pos/figures/till_text.h"

#include <algorithm>

namespace tandivo::pos {

OrderLinesModel::OrderLinesModel(QObject *parent) : QAbstractListModel(parent) {}

void OrderLinesModel::setLines(QList<CartLineRef> lines)
{
    // The old and new lists share a head and a tail; what lies between them
    // went and came.
    const qsizetype oldSize = m_lines.size();
    const qsizetype newSize = lines.size();
    qsizetype head = 0;
    while (head < oldSize && head < newSize && m_lines[head] == lines[head])
        ++head;
    qsizetype tail = 0;
    // Subtracting head stops the two runs from overlapping. Going from A, B, C to A, C gives head
    // 1 and tail 1, so only row 1 is removed.
    while (tail < oldSize - head && tail < newSize - head &&
           m_lines[oldSize - 1 - tail] == lines[newSize - 1 - tail])
        ++tail;
    if (oldSize - head - tail > 0) {
        // Row ranges are inclusive at both ends, hence the - 1. The list must change between the
        // begin and end calls, or views see a row count that disagrees with the signals.
        beginRemoveRows({}, int(head), int(oldSize - tail - 1));
        m_lines.remove(head, oldSize - head - tail);
        endRemoveRows();
    }
    if (newSize - head - tail > 0) {
        beginInsertRows({}, int(head), int(newSize - tail - 1));
        // After the removal only the shared head and tail remain, so taking the whole new list
        // adds exactly the announced rows.
        m_lines = std::move(lines);
        endInsertRows();
    } else {
        m_lines = std::move(lines);
    }
    // Any line may have changed: quantities, prices, offer shares.
    if (!m_lines.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_lines.size()) - 1));
}

void OrderLinesModel::setSelected(const CartLineRef &line)
{
    if (line == m_selected)
        return;
    // Looked up before m_selected is overwritten, so that the row losing the highlight is
    // repainted too. Either row is -1 when its line is null or not listed.
    const int before = rowOf(m_selected);
    m_selected = line;
    const int after = rowOf(m_selected);
    for (int row : {before, after}) {
        if (row >= 0)
            Q_EMIT dataChanged(index(row), index(row), {selectedRole, Qt::FontRole});
    }
}

CartLineRef OrderLinesModel::lineAt(int row) const
{
    return row >= 0 && row < m_lines.size() ? m_lines.at(row) : nullptr;
}

int OrderLinesModel::rowOf(const CartLineRef &line) const
{
    if (!line)
        return -1;
    return int(m_lines.indexOf(line));
}

int OrderLinesModel::rowCount(const QModelIndex &parent) const
{
    // A list has no children, so a valid parent must answer 0.
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant OrderLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size())
        return {};
    const CartLine &line = *m_lines.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return line.displayName();
    case detailRole:
        return lineDetail(line);
    case amountRole:
        return tillMoney(line.amount());
    case selectedRole:
        return m_lines.at(index.row()) == m_selected;
    default:
        return {};
    }
}

} // namespace tandivo::pos
