#pragma once

// The printed form of the three statements: a self-contained A4 page in the
// printed pages' shell (documents::pageShell) with the shop's name, the
// statement's title, the range and one table of its rows, amounts as plain
// "#,##0.00" in the text colour whatever their sign. Every text of the
// settings or of the answer is escaped ("&", "<", ">"); the fixed words are
// written as they stand.
//
//     const QString html = statementPage(ProfitLoss::fromJson(answer),
//                                        {.title = viewTitle(View::profitLoss), .range = label, .shopName =
//                                        shop});

#include "services/accounting/statement_records.h"

#include <QString>

#include <variant>

namespace tandivo::accounting {

using Statement = std::variant<ProfitLoss, BalanceSheet, TrialBalance>;

struct PageHeading
{
    QString title;
    QString range;
    QString shopName;
};

QString statementPage(const Statement &statement, const PageHeading &heading);

} // namespace tandivo::accounting
