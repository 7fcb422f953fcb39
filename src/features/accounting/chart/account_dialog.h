#pragma once

// "New Account" / "Edit Account": the code, the name and one of the ten
// types. "Save" sends it while the dialog stays open (busy); a refusal or no
// answer is said on the dialog, and what was typed stays. Accepted once the
// service took it.
//
// Parts: "accountCode", "accountName", "accountType", "saveAccount", "cancelAccount".

#include "services/accounting/account_record.h"
#include "services/accounting/accounting_service.h"
#include "shared/ui/dialog_frame.h"

#include <optional>

class QComboBox;
class QLineEdit;

namespace tandivo::accounting {

class AccountDialog : public ui::DialogFrame
{
    Q_OBJECT
public:
    // `account`: the one edited (it has an id); none to add one.
    AccountDialog(QWidget *parent, AccountingService books, std::optional<Account> account);

    AccountDraft draft() const;

private:
    QCoro::Task<> save();

    AccountingService m_books;
    std::optional<QString> m_id;
    QString m_type;
    QLineEdit *m_code;
    QLineEdit *m_name;
    QComboBox *m_types;
};

} // namespace tandivo::accounting
