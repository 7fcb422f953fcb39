/*
 * Holds the rows of a flat, one-column list and hands them to views and the delegate. setRows
 * swaps the whole list inside a model reset, and the old rows are freed away from this thread.
 * Searching looks at title and subtitle; sorting keeps the given order.
 */
#include "features/purchasing/rows/row_texts_model.h"

#include "core/off_thread.h"

#include <utility>

namespace tandivo::purchasing {

void RowTextsModel::setRows(QList<RowTexts> rows)
{
    beginResetModel();
    // Thousands of rows take longer to free than a frame lasts.
    releaseOffThread(std::exchange(m_rows, std::move(rows)));
    endResetModel();
}

RowTextsModel::~RowTextsModel()
{
    releaseOffThread(std::exchange(m_rows, {}));
}

int RowTextsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int RowTextsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant RowTextsModel::data(const QModelIndex &index, int role) const
{
    // Turns away invalid, foreign and out-of-range indexes before at() is reached, which does no
    // recovery of its own.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RowTexts &r = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return r.title;
    case Qt::ToolTipRole:
        return r.subtitle.isEmpty() ? QVariant() : QVariant(r.subtitle);
    case rowRole:
        // The address of the element in m_rows, good only until the next setRows.
        return QVariant::fromValue(&r);
    default:
        return {};
    }
}

bool RowTextsModel::rowMatches(int row, const QString &needle) const
{
    const RowTexts &r = m_rows.at(row);
    return r.title.contains(needle, Qt::CaseInsensitive) || r.subtitle.contains(needle, Qt::CaseInsensitive);
}

bool RowTextsModel::rowLess(int, int left, int right) const
{
    // The order given stands.
    return left < right;
}

QString RowTextsModel::columnTitle(int) const
{
    return tr("Name");
}

} // namespace tandivo::purchasing
