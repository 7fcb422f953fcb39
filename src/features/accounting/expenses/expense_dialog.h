#pragma once

// "Record Expense": an expense account (by name), the amount in the
// business's currency (the focus starts there), an optional description,
// how it was paid, and the day (today at the moment the form opened, or a
// day picked at 00:00, no later than today). "Save" checks the amount on the
// form ("Enter a valid amount.": above 0, at most two decimals), then sends
// it while the dialog stays open under the client UUID of the screen's key
// for expenses; a refusal or no answer is said on the dialog and every value
// stays.
//
// Parts: "expenseAccount", "expenseAmount", "expenseDescription",
// "expensePayment", "expenseDay", "saveExpense", "cancelExpense".

#include "services/accounting/accounting_service.h"
#include "shared/ui/dialog_frame.h"

#include <QDateTime>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tandivo::ui {
class FormField;
}

namespace tandivo::accounting {

class ExpenseDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `accounts`: the expense accounts, not empty; `now`: when the form opened.
    ExpenseDialog(QWidget *parent, AccountingService books, ActionKey key, QList<Account> accounts,
                  QString currency, QDateTime now);

    // The expense as the form holds it; the amount as typed read, 0 when it does not.
    ExpenseDraft draft() const;

private:
    QCoro::Task<> pickTheDay();
    bool checkAmount();
    QCoro::Task<> save();

    AccountingService m_books;
    ActionKey m_key;
    QDateTime m_now;
    QDateTime m_date;
    QComboBox *m_account;
    ui::FormField *m_amountField;
    QLineEdit *m_amount;
    QLineEdit *m_description;
    QComboBox *m_payment;
    QPushButton *m_day;
};

} // namespace tandivo::accounting
