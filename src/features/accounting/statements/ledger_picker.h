#pragma once

// The general ledger's account picker: "Account" and a drop-down of every
// account as "code · name", the account of the ledger shown chosen (none
// when no account has its code). Choosing one is told; the owner loads it.
//
// Parts: "ledgerAccount" (the drop-down).

#include "services/accounting/account_record.h"

#include <QWidget>

class QComboBox;

namespace tandivo::accounting {

class LedgerPicker : public QWidget
{
    Q_OBJECT
public:
    explicit LedgerPicker(QWidget *parent = nullptr);

    void showAccounts(const QList<Account> &accounts, const QString &code);
    QComboBox *box() const { return m_box; }

Q_SIGNALS:
    void accountChosen(const QString &code);

private:
    QComboBox *m_box;
};

} // namespace tandivo::accounting
