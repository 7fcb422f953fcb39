#pragma once

// The "Summary" of the stock screen: totals over every stock item (no
// filter applies), the low count, and the value at cost by category, the
// highest first. A product that was not loaded adds its quantity and no
// value; a blank or missing category is "Uncategorised". Pure: runs on any thread.

#include "services/stock/stock_book.h"

#include <QList>
#include <QString>

namespace tandivo::stock {

struct CategoryTotal
{
    QString name;
    double quantity = 0;
    double costValue = 0;
    qsizetype products = 0; // distinct product ids
};

struct StockSummary
{
    double quantity = 0;
    double costValue = 0;
    double retailValue = 0;
    qsizetype lowCount = 0;
    QList<CategoryTotal> categories; // by value at cost, highest first
};

StockSummary stockSummary(const StockBook &book);

// "3 product(s) • 12.50 items".
QString categorySubtitle(const CategoryTotal &category);

} // namespace tandivo::stock
