#include "shared/ui/record_proxy.h"

#include "shared/ui/record_model.h"

namespace tandivo::ui {

RecordProxyModel::RecordProxyModel(QObject *parent) : QSortFilterProxyModel(parent)
{
    setObjectName(QStringLiteral("recordProxy"));
}

void RecordProxyModel::setSourceModel(QAbstractItemModel *model)
{
    m_records = qobject_cast<RecordTableModel *>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

void RecordProxyModel::setSearchText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == m_search)
        return;
    m_search = trimmed;
    refilter();
}

void RecordProxyModel::setRowFilter(std::function<bool(int)> accept)
{
    m_accept = std::move(accept);
    refilter();
}

void RecordProxyModel::refilter()
{
    // One layout change for the whole list: a filter change told row range
    // by row range (every fourth row of 50,000 gone) kept an attached table
    // busy for seconds.
    invalidate();
}

bool RecordProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (sourceParent.isValid())
        return false;
    if (m_accept && !m_accept(sourceRow))
        return false;
    if (m_search.isEmpty())
        return true;
    return m_records ? m_records->rowMatches(sourceRow, m_search)
                     : QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);
}

bool RecordProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (!m_records)
        return QSortFilterProxyModel::lessThan(left, right);
    return m_records->rowLess(left.column(), left.row(), right.row());
}

} // namespace tandivo::ui
