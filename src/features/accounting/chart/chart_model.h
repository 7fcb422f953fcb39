#pragma once

// The rows of the chart of accounts: a header for each group that holds an
// account ("ASSET" first), then that group's accounts in the list's order.
// An account of no known group is in no row. Painted by ChartRowDelegate.

#include "services/accounting/account_record.h"

#include <QAbstractListModel>

namespace tandivo::accounting {

class ChartModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        headerRole = Qt::UserRole + 1, // bool: a group's header
        codeRole,
        typeRole,
        editableRole, // bool: a tap opens the account form
    };

    using QAbstractListModel::QAbstractListModel;

    // `editable`: the user keeps the chart (an administrator).
    void setAccounts(const QList<Account> &accounts, bool editable);
    // The account of a row; none for a header.
    std::optional<Account> accountAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    struct Row
    {
        QString header; // a group's code; empty for an account
        Account account;
    };
    QList<Row> m_rows;
    bool m_editable = false;
};

} // namespace tandivo::accounting
