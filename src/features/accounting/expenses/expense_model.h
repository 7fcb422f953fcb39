#pragma once

// The expenses of a period as rows (ledger_row_delegate.h): a receipt
// badge, the description (or the account), the date, account and how it was
// paid, and the amount in red. Rows open nothing.

#include "services/accounting/expense_records.h"

#include <QAbstractListModel>

namespace tandivo::accounting {

class ExpenseModel : public QAbstractListModel
{
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    void setExpenses(QList<Expense> expenses);
    const QList<Expense> &expenses() const { return m_expenses; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Expense> m_expenses;
};

} // namespace tandivo::accounting
