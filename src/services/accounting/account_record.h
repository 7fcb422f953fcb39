#pragma once

// The ledger's accounts as "/accounting/accounts" lists them, the ten types
// an account can have, the five groups the chart shows them in, and what the
// account form sends.
//
//     const QList<Account> accounts = accountsOf(answer);   // FormatError unless a list of objects
//     for (const ChartGroup &g : chartGroups(accounts)) ...  // "ASSET" first; unknown groups left out

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tandivo::accounting {

struct Account
{
    // The service's id, for the path of an edit; none when it sent none (no edit then).
    std::optional<QString> id;
    // Each as text whatever its JSON type; empty when missing.
    QString code;
    QString name;
    QString type;
    QString group;

    static Account fromJson(const json::bj::object &o);
    // "1100 Cash on Hand".
    QString codeAndName() const;
};

// A list of objects, in the service's order; anything else fails with
// json::FormatError.
QList<Account> accountsOf(const json::bj::value &answer);

// "CASH", "BANK", "RECEIVABLE", "INVENTORY", "CURRENT_ASSET", "PAYABLE",
// "CURRENT_LIABILITY", "EQUITY", "INCOME", "EXPENSE", in the form's order.
const QStringList &accountTypes();
// "ASSET", "LIABILITY", "EQUITY", "INCOME", "EXPENSE", in the chart's order.
const QStringList &accountGroups();

struct ChartGroup
{
    QString group;
    QList<Account> accounts; // in the list's order
};
// The groups that hold an account, in the chart's order; an account of no
// known group is in none.
QList<ChartGroup> chartGroups(const QList<Account> &accounts);

// The accounts of group "EXPENSE", in the list's order.
QList<Account> expenseAccounts(const QList<Account> &accounts);
// The account of that code; none when no account has it.
std::optional<Account> accountOfCode(const QList<Account> &accounts, const QString &code);

// What the account form holds.
struct AccountDraft
{
    QString code;
    QString name;
    QString type;

    // A new account: empty, of type "EXPENSE"; an account edited: its own
    // texts, "EXPENSE" when it has no type.
    static AccountDraft of(const std::optional<Account> &account);
};
// {"code", "name", "type"}: code and name trimmed at both ends.
json::bj::object accountBody(const AccountDraft &draft);

} // namespace tandivo::accounting
