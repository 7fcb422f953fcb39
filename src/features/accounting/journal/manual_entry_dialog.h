#pragma once

// "New Journal Entry": a description and a growing list of lines, each an
// account (picked by code or name) with a debit and a credit, the running
// totals under them and whether they balance. "Post" is on only while the
// entry balances to the cent, every line with an amount has an account and
// every amount reads; it sends the entry while the dialog stays open
// (busy), under the client UUID of the screen's key for the entry, and a
// refusal or no answer is said on the dialog with every line kept.
//
// Parts: "entryMemo", "manualLines" (cells "lineAccount", "lineDebit",
// "lineCredit"), "addLine", "manualTotals", "manualBalance", "manualHint",
// "postEntry", "cancelEntry".

#include "services/accounting/accounting_service.h"
#include "services/accounting/manual_entry.h"
#include "shared/ui/dialog_frame.h"
#include "shared/ui/line_model.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tandivo::ui {
class LineTable;
}

namespace tandivo::accounting {

class ManualEntryDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    ManualEntryDialog(QWidget *parent, AccountingService books, ActionKey key, QList<Account> accounts,
                      QString currency);

    ManualEntryDraft draft() const;
    ui::LineModel<ManualLine> *lines() const { return m_lines; }
    ui::LineTable *table() const { return m_table; }
    // The totals as shown; worked out again on each keystroke.
    const ManualTotals &totals() const { return m_totals; }

private:
    void addLine();
    void refresh();
    QCoro::Task<> post();

    AccountingService m_books;
    ActionKey m_key;
    QList<Account> m_accounts;
    QString m_currency;
    ManualTotals m_totals;
    QLineEdit *m_memo;
    ui::LineModel<ManualLine> *m_lines;
    ui::LineTable *m_table;
    QLabel *m_totalsText;
    QLabel *m_balance;
    QLabel *m_hint;
};

} // namespace tandivo::accounting
