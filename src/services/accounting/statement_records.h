#pragma once

// The three statements as the service answers them, read the lenient way
// the screen shows them: a missing list is empty, a number that does not
// read is 0 (ledger_numbers.h), a list element that is no object is passed
// over. Only an answer that is no object at all fails (json::FormatError).
//
//     const ProfitLoss pl = ProfitLoss::fromJson(answer);
//     for (const StatementLine &l : pl.expense)
//         if (!l.isCostOfSales) ...   // the line of code "5000" is shown as the cost of sales

#include "core/json.h"

#include <QList>
#include <QString>

namespace tandivo::accounting {

struct StatementLine
{
    QString name; // as text whatever its JSON type; empty when missing
    double amount = 0;
    // Its "code" is the text "5000" (the cost of goods sold, shown apart).
    bool isCostOfSales = false;
};

struct ProfitLoss
{
    QList<StatementLine> income;
    double incomeTotal = 0;
    double cogs = 0;
    double grossProfit = 0;
    QList<StatementLine> expense;
    double expenseTotal = 0;
    double netProfit = 0;

    static ProfitLoss fromJson(const json::bj::value &answer);
};

struct BalanceSheet
{
    QList<StatementLine> assets;
    double totalAssets = 0;
    QList<StatementLine> liabilities;
    double totalLiabilities = 0;
    QList<StatementLine> equity;
    double totalEquity = 0;
    double totalLiabilitiesAndEquity = 0;
    // Only the JSON value true balances.
    bool balanced = false;

    static BalanceSheet fromJson(const json::bj::value &answer);
};

struct TrialRow
{
    QString code; // as text whatever their JSON type
    QString name;
    double debit = 0;
    double credit = 0;
};

struct TrialBalance
{
    QList<TrialRow> rows;
    double totalDebit = 0;
    double totalCredit = 0;

    static TrialBalance fromJson(const json::bj::value &answer);
};

} // namespace tandivo::accounting
