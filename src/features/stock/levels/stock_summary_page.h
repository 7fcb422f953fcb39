#pragma once

// The "Summary" segment of the stock screen: the low-stock warning (a card
// that leads to the low items on "On Hand"), the totals and the value at
// cost by category.
//
// Object names: "noStockYet", "lowWarning", "totalItems", "stockValue",
// "retailValue", "categoryList" (a list view over CategoryTotalModel).

#include "services/stock/stock_summary.h"

#include <QWidget>

class QListView;
class QStackedWidget;

namespace tandivo {
class EmptyState;
}
namespace tandivo::ui {
class StatCard;
}

namespace tandivo::stock {

class CategoryTotalModel;
class LowWarningCard;

class StockSummaryPage : public QWidget
{
    Q_OBJECT
public:
    explicit StockSummaryPage(QWidget *parent = nullptr);

    // `noItems`: there is no stock item at all.
    void setSummary(const StockSummary &summary, bool noItems, const QString &currency);

Q_SIGNALS:
    void reviewLowRequested();

private:
    QStackedWidget *m_states;
    EmptyState *m_noStock;
    LowWarningCard *m_lowWarning;
    ui::StatCard *m_totalItems;
    ui::StatCard *m_stockValue;
    ui::StatCard *m_retailValue;
    CategoryTotalModel *m_categoryModel;
    QListView *m_categories;
};

} // namespace tandivo::stock
