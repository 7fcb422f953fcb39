/*
 * Flattens the grouped chart into one list in which headers and accounts are mixed, and answers a
 * view's questions about it by row number. setAccounts rebuilds the whole list, and the other
 * methods only read it. A row with a header text counts as a header everywhere, so the text
 * doubles as the row's kind.
 */
#include "features/accounting/chart/chart_model.h"

namespace tandivo::accounting {

void ChartModel::setAccounts(const QList<Account> &accounts, bool editable)
{
    beginResetModel();
    m_rows.clear();
    m_editable = editable;
    for (const ChartGroup &g : chartGroups(accounts)) {
        // The group's code must not be empty, or its header would pass for an account with blank
        // fields.
        m_rows.append({g.group, {}});
        for (const Account &a : g.accounts)
            m_rows.append({QString(), a});
    }
    endResetModel();
}

std::optional<Account> ChartModel::accountAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || !m_rows.at(row).header.isEmpty())
        return std::nullopt;
    return m_rows.at(row).account;
}

int ChartModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChartModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &r = m_rows.at(index.row());
    const bool header = !r.header.isEmpty();
    switch (role) {
    case Qt::DisplayRole:
        return header ? r.header : r.account.name;
    case headerRole:
        return header;
    case codeRole:
        return r.account.code;
    case typeRole:
        return r.account.type;
    case editableRole:
        // An account without an id cannot be saved back: no form for it.
        return !header && m_editable && r.account.id.has_value();
    default:
        return {};
    }
}

Qt::ItemFlags ChartModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A header stays enabled, so it is not painted as disabled, but the selection cannot land on
    // it.
    return data(index, headerRole).toBool() ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace tandivo::accounting
