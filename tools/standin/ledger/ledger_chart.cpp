/*
 * Keeps the ledger's chart of accounts as records in the store and adds accounts when they are
 * first needed. Reading the whole chart through ledgerAccounts fills an empty one with the starter
 * accounts, and a search by code goes the same way. The accounts for cash books and unpaid
 * salaries have fixed ids, so asking again finds the same account, and they take the first free
 * code. checkedAccount only checks and builds a record; storing it is left to the caller.
 */
#include "ledger_chart.h"

#include "document_kinds.h"
#include "json_members.h"
#include "text_rules.h"

#include <array>

namespace tandivo::standin {

namespace {

namespace bj = boost::json;

struct StarterAccount
{
    std::string_view id;
    std::string_view code;
    std::string_view name;
    std::string_view type;
};

constexpr std::array kStarterChart{
    StarterAccount{ledger_accounts::cash, "1100", "Cash on Hand", "CASH"},
    StarterAccount{ledger_accounts::bank, "1200", "Bank & Mobile Money", "BANK"},
    StarterAccount{ledger_accounts::receivable, "1300", "Accounts Receivable", "RECEIVABLE"},
    StarterAccount{ledger_accounts::inventory, "1400", "Inventory", "INVENTORY"},
    StarterAccount{ledger_accounts::payable, "2100", "Accounts Payable", "PAYABLE"},
    StarterAccount{ledger_accounts::salesTax, "2200", "Sales Tax Payable", "CURRENT_LIABILITY"},
    StarterAccount{ledger_accounts::deposits, "2300", "Customer Deposits", "CURRENT_LIABILITY"},
    StarterAccount{ledger_accounts::payrollLiabilities, "2400", "PAYE & SSNIT Payable", "CURRENT_LIABILITY"},
    StarterAccount{ledger_accounts::equity, "3000", "Owner's Equity", "EQUITY"},
    StarterAccount{ledger_accounts::retained, "3900", "Retained Earnings", "EQUITY"},
    StarterAccount{ledger_accounts::sales, "4000", "Sales Revenue", "INCOME"},
    StarterAccount{ledger_accounts::otherIncome, "4900", "Other Income", "INCOME"},
    StarterAccount{ledger_accounts::costOfSales, "5000", "Cost of Goods Sold", "EXPENSE"},
    StarterAccount{ledger_accounts::generalExpenses, "6000", "General Expenses", "EXPENSE"},
    StarterAccount{"acct-rent", "6100", "Rent", "EXPENSE"},
    StarterAccount{"acct-utilities", "6200", "Utilities", "EXPENSE"},
    StarterAccount{"acct-transport", "6300", "Transport", "EXPENSE"},
    StarterAccount{ledger_accounts::salaries, "6400", "Salaries & Wages", "EXPENSE"},
};

// Works the group out from the type, so the two stored members cannot disagree.
bj::object accountRecord(std::string_view id, std::string_view code, std::string_view name,
                         std::string_view type)
{
    return bj::object{
        {"id", id}, {"code", code}, {"name", name}, {"type", type}, {"group", accountGroupOf(type)}};
}

void seedStarterChart(StandinStore &store)
{
    for (const StarterAccount &a : kStarterChart)
        store.putRecord(kLedgerAccountKind, accountRecord(a.id, a.code, a.name, a.type));
}

} // namespace

// An unknown type gives "", which checkedAccount relies on to refuse it. The match is exact:
// "cash" is not "CASH".
std::string accountGroupOf(std::string_view type)
{
    if (type == "CASH" || type == "BANK" || type == "RECEIVABLE" || type == "INVENTORY" ||
        type == "CURRENT_ASSET")
        return "ASSET";
    if (type == "PAYABLE" || type == "CURRENT_LIABILITY")
        return "LIABILITY";
    if (type == "EQUITY")
        return "EQUITY";
    if (type == "INCOME")
        return "INCOME";
    if (type == "EXPENSE")
        return "EXPENSE";
    return {};
}

bool growsByDebit(std::string_view group)
{
    return group == "ASSET" || group == "EXPENSE";
}

// May write: an empty chart is seeded here, then read again so that the answer holds what the
// store keeps.
bj::array ledgerAccounts(StandinStore &store)
{
    bj::array accounts = store.records(kLedgerAccountKind);
    if (accounts.empty()) {
        seedStarterChart(store);
        accounts = store.records(kLedgerAccountKind);
    }
    return accounts;
}

// Does not seed, unlike accountByCode: before the chart's first reading even a starter account is
// not found.
std::optional<bj::object> accountById(StandinStore &store, std::string_view id)
{
    return store.record(kLedgerAccountKind, id);
}

std::optional<bj::object> accountByCode(StandinStore &store, std::string_view code)
{
    for (const bj::value &v : ledgerAccounts(store))
        if (textMember(v.as_object(), "code").value_or("") == code)
            return v.as_object();
    return std::nullopt;
}

// An account already there is returned as it is, so a new book name does not rename it.
std::string cashBookAccount(StandinStore &store, const std::string &bookId, const std::string &bookName)
{
    const std::string id = "acct-book-" + bookId;
    if (store.record(kLedgerAccountKind, id))
        return id;
    // Starts just after Cash on Hand (1100). With 1101 and 1102 taken the book gets 1103. The
    // search also seeds an empty chart before the new account is put.
    int code = 1101;
    while (accountByCode(store, std::to_string(code)))
        ++code;
    // The type follows the name in any letter case: "Main Bank" becomes BANK. A nameless book 7 is
    // called "Cash book 7" and is CASH.
    const bool bank = lowerText(bookName).find("bank") != std::string::npos;
    const std::string name = bookName.empty() ? "Cash book " + bookId : bookName;
    store.putRecord(kLedgerAccountKind,
                    accountRecord(id, std::to_string(code), name, bank ? "BANK" : "CASH"));
    return id;
}

std::string salariesPayableAccount(StandinStore &store)
{
    const std::string id(ledger_accounts::salariesPayable);
    if (store.record(kLedgerAccountKind, id))
        return id;
    // The chart must be seeded before this account is put. With one account in it, it would no
    // longer count as empty and the starter accounts would never be written.
    ledgerAccounts(store);
    int code = 2500;
    while (accountByCode(store, std::to_string(code)))
        ++code;
    store.putRecord(kLedgerAccountKind,
                    accountRecord(id, std::to_string(code), "Salaries Payable", "CURRENT_LIABILITY"));
    return id;
}

// Throws a Refusal at the first fault found; "id" is empty for a new account.
bj::object checkedAccount(StandinStore &store, const bj::object &body, const std::optional<std::string> &id)
{
    const std::string code = trimmedText(textMember(body, "code").value_or(""));
    const std::string name = trimmedText(textMember(body, "name").value_or(""));
    const std::string type = textMember(body, "type").value_or("");
    if (code.empty())
        throw Refusal(422, "Enter the account's code.");
    if (name.empty())
        throw Refusal(422, "Enter the account's name.");
    // The text counts the types accountGroupOf knows, so a new type changes it too.
    if (accountGroupOf(type).empty())
        throw Refusal(422, "Choose one of the ten account types.");
    // An account may keep its own code when it is changed. A new one has no id to match, so any
    // holder of the code refuses it, starter accounts included.
    if (const std::optional<bj::object> same = accountByCode(store, code);
        same && textMember(*same, "id").value_or("") != id.value_or(""))
        throw Refusal(422, "Another account has the code " + code + ".");
    return accountRecord(id.value_or(""), code, name, type);
}

} // namespace tandivo::standin
