#pragma once

// Today's summary drawn from one answer: the headline card (takings, sales
// and items, gross profit, margin, refunds, the no-cost warning), the day's
// best sellers and what needs restocking. Texts are built by the functions
// below so that a test reads what a user reads.
//
// Object names: "summaryHeadline" with "summaryDate", "summaryRevenue",
// "summaryCounts", the stats "statGrossProfit", "statMargin", "statRefunds"
// (each value "<name>Value") and "noCostWarning"; "bestSellersHeading" and
// the rows "sellerRow"; "restockHeading", "restockTotal", "restockNone" and
// the rows "restockRow" (each row's labels "rowName", "rowDetail",
// "rowAmount").

#include "services/reports/summary_answer.h"

#include <QString>
#include <QWidget>

namespace tandivo::reports {

// A figure with no decimals, halves away from zero ("2.5" -> "3").
QString wholeText(double x);
// "1 sale · 3 items", "0 sales · 0 items".
QString salesAndItemsText(const DailySummary &day);
// "2 left (min 5) · 4 sold today", "OUT OF STOCK".
QString restockDetailText(const SummaryRestock &item);

class SummaryView : public QWidget
{
    Q_OBJECT
public:
    SummaryView(const DailySummary &day, const QString &currency, QWidget *parent = nullptr);
};

} // namespace tandivo::reports
