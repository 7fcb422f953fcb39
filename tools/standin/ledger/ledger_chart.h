#pragma once

// The ledger's chart of accounts: "ledger_account" records {"id", "code",
// "name", "type", "group"}, the group worked out from the type. A starter
// chart is made the first time the ledger is used; its accounts keep fixed
// ids, so the automatic postings find them whatever code or name an
// administrator gives them later. Each cash book has an account of its own
// (under 11xx), made when the book is first posted to.

#include "standin_store.h"

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tandivo::standin {

inline constexpr std::string_view kLedgerAccountKind = "ledger_account";

// The accounts the automatic postings use, by id.
namespace ledger_accounts {
inline constexpr std::string_view cash = "acct-cash";             // 1100, the till's cash
inline constexpr std::string_view bank = "acct-bank";             // 1200, card, bank, mobile money
inline constexpr std::string_view receivable = "acct-receivable"; // 1300
inline constexpr std::string_view inventory = "acct-inventory";   // 1400
inline constexpr std::string_view payable = "acct-payable";       // 2100
inline constexpr std::string_view salesTax = "acct-sales-tax";    // 2200
inline constexpr std::string_view deposits = "acct-deposits";     // 2300, money taken on lay-bys
inline constexpr std::string_view payrollLiabilities = "acct-payroll-liabilities"; // 2400
// 2500, net pay owed to staff: made when payroll first posts.
inline constexpr std::string_view salariesPayable = "acct-salaries-payable";
inline constexpr std::string_view equity = "acct-equity";            // 3000, books' opening cash
inline constexpr std::string_view retained = "acct-retained";        // 3900, earnings of earlier periods
inline constexpr std::string_view sales = "acct-sales";              // 4000
inline constexpr std::string_view otherIncome = "acct-other-income"; // 4900, money into a cash book
inline constexpr std::string_view costOfSales = "acct-cogs";         // 5000
inline constexpr std::string_view generalExpenses = "acct-general-expenses"; // 6000, money out of a cash book
inline constexpr std::string_view salaries = "acct-salaries";                // 6400
} // namespace ledger_accounts

// "ASSET", "LIABILITY", "EQUITY", "INCOME" or "EXPENSE" of one of the ten
// types; "" for any other text.
std::string accountGroupOf(std::string_view type);
// Assets and expenses grow by their debits; the rest by their credits.
bool growsByDebit(std::string_view group);

// Every account in the order made; the starter chart first, made when there is none.
boost::json::array ledgerAccounts(StandinStore &store);
std::optional<boost::json::object> accountById(StandinStore &store, std::string_view id);
std::optional<boost::json::object> accountByCode(StandinStore &store, std::string_view code);

// The account of a cash book: made when missing, under the next free code
// from 1101, as a bank account when the book's name says "bank".
std::string cashBookAccount(StandinStore &store, const std::string &bookId, const std::string &bookName);

// The account of net pay owed to staff: made when missing, as a current
// liability "Salaries Payable" under the next free code from 2500.
std::string salariesPayableAccount(StandinStore &store);

// An account as a body gives it: "code" and "name" trimmed and not empty,
// "type" one of the ten, the code not another account's. Throws Refusal
// (422 with the field's error).
boost::json::object checkedAccount(StandinStore &store, const boost::json::object &body,
                                   const std::optional<std::string> &id);

} // namespace tandivo::standin
