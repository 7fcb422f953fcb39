/*
 * Serves journal summaries as a flat list that is only ever replaced whole: setEntries moves a
 * list in, data answers the row delegate's roles from it, and takeEntries moves it out and leaves
 * the model empty. Both changes sit inside a model reset, so views drop their old indexes.
 */
#include "features/accounting/journal/journal_model.h"

#include "features/accounting/frame/ledger_row_delegate.h"

namespace tandivo::accounting {

void JournalModel::setEntries(QList<JournalSummary> entries)
{
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

QList<JournalSummary> JournalModel::takeEntries()
{
    beginResetModel();
    QList<JournalSummary> out = std::move(m_entries);
    // A moved-from list has no promised content, so it is emptied before the reset ends.
    m_entries = {};
    endResetModel();
    return out;
}

int JournalModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const JournalSummary &e = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.title;
    case ledger_rows::subtitleRole:
        return e.subtitle;
    case ledger_rows::badgeRole:
        return e.badge;
    case ledger_rows::amountRole:
        return e.total;
    case ledger_rows::redRole:
        return false;
    default:
        return {};
    }
}

} // namespace tandivo::accounting
