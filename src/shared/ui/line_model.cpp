/*
 * Keeps the texts and problems of cells that did not read, for any line type. m_typed runs
 * parallel to the model's rows and m_problemCount is the number of non-empty problems in it, so
 * the functions here change the two together.
 */
#include "shared/ui/line_model.h"

namespace tandivo::ui {

std::optional<LineTableModel::CellProblem> LineTableModel::firstProblem() const
{
    // Spares a long sheet the scan when nothing is wrong.
    if (m_problemCount == 0)
        return std::nullopt;
    for (qsizetype row = 0; row < m_typed.size(); ++row) {
        for (auto it = m_typed[row].cbegin(); it != m_typed[row].cend(); ++it) {
            if (!it->problem.isEmpty())
                return CellProblem{int(row), it.key(), it->problem};
        }
    }
    return std::nullopt;
}

QString LineTableModel::contentKey() const
{
    QString key;
    const int columns = columnCount();
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            // The separators keep neighbours apart: without them cells 1 and 23 would give the
            // same key as 12 and 3.
            key += data(index(row, column), Qt::EditRole).toString();
            key += QChar(0x1f);
        }
        key += QChar(0x1e);
    }
    return key;
}

QVariant LineTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return columnTitle(section);
    if (role == Qt::TextAlignmentRole)
        return int(alignmentOf(section));
    return {};
}

Qt::Alignment LineTableModel::alignmentOf(int column) const
{
    const CellSpec s = spec(column);
    if (s.alignment)
        return s.alignment;
    if (s.kind == CellKind::button)
        return Qt::AlignCenter;
    const bool number = isNumberKind(s.kind) || s.kind == CellKind::shown;
    return Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft);
}

void LineTableModel::setTyped(int row, int column, std::optional<Typed> typed)
{
    QMap<int, Typed> &cells = m_typed[row];
    const auto it = cells.find(column);
    // Read before the map changes, since the count moves by the difference: a new problem adds 1,
    // one problem replacing another 0, a corrected cell -1.
    const bool had = it != cells.end() && !it->problem.isEmpty();
    const bool has = typed && !typed->problem.isEmpty();
    if (typed)
        cells.insert(column, std::move(*typed));
    else if (it != cells.end())
        cells.erase(it);
    m_problemCount += int(has) - int(had);
}

void LineTableModel::clearTyped(int row)
{
    // Has to run before a row is taken out of m_typed, or the count would keep that row's
    // problems.
    for (const Typed &t : std::as_const(m_typed[row])) {
        if (!t.problem.isEmpty())
            --m_problemCount;
    }
    m_typed[row].clear();
}

void LineTableModel::resetTyped(qsizetype rows)
{
    m_typed = QList<QMap<int, Typed>>(rows);
    m_problemCount = 0;
}

} // namespace tandivo::ui
