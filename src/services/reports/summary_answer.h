#pragma once

// Today's close-of-business summary as GET "/reports/daily-summary" gives
// it. Amounts and quantities are numbers or numeric text; one that is missing
// or does not read as a number counts as 0, so a partial answer still shows.
//
//     const DailySummary day = DailySummary::fromJson(answer);

#include "core/json.h"

#include <QList>
#include <QString>

namespace tandivo::reports {

struct SummarySeller
{
    QString name;
    double qty = 0;
    double revenue = 0;
};

struct SummaryRestock
{
    QString name;
    double onHand = 0;
    double minLevel = 0;
    double soldToday = 0;
    double reorderQty = 0;

    bool outOfStock() const { return onHand <= 0; }
};

struct DailySummary
{
    QString date;
    double revenue = 0;
    double orders = 0;
    double itemsSold = 0;
    double grossProfit = 0;
    double margin = 0;
    double refunds = 0;
    double linesWithoutCost = 0;
    QList<SummarySeller> top;
    double restockTotal = 0;
    QList<SummaryRestock> restock;

    // json::FormatError when the answer is no object; a list that is no list
    // reads as empty, an entry that is no object is left out.
    static DailySummary fromJson(const json::bj::value &answer);
};

// A member as a number: 0 when missing or not read as a decimal number.
double summaryNumber(const json::bj::object &o, std::string_view key);

} // namespace tandivo::reports
