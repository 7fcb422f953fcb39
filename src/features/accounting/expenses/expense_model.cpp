/*
 * Holds the expenses as a flat list and answers the roles that LedgerRowDelegate asks for.
 * setExpenses swaps the whole list inside a model reset, so a view drops its old indexes.
 */
#include "features/accounting/expenses/expense_model.h"

#include "features/accounting/frame/ledger_row_delegate.h"

namespace tandivo::accounting {

void ExpenseModel::setExpenses(QList<Expense> expenses)
{
    beginResetModel();
    m_expenses = std::move(expenses);
    endResetModel();
}

int ExpenseModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_expenses.size());
}

QVariant ExpenseModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Expense &e = m_expenses.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return e.title;
    case ledger_rows::subtitleRole:
        return e.subtitle;
    case ledger_rows::badgeRole:
        // The empty badge makes the delegate draw the receipt glyph in place of a letter.
        return QString();
    case ledger_rows::amountRole:
        return e.amount;
    case ledger_rows::redRole:
        // Every expense is red, whatever its amount.
        return true;
    default:
        return {};
    }
}

} // namespace tandivo::accounting
