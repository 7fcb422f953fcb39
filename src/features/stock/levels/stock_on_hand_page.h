#pragma once

// The "On Hand" segment of the stock screen: the stock of each location,
// searched over product and branch names, for one location or all of them
// (grouped by product and variant), the low items only when asked, and
// "Order these" while anything is low. The filters live as long as the page
// and survive reloads. A large shop's list is worked out off the interface
// thread; the newest filter wins.
//
// Object names: "onHandSearch", "onHandLocation", "lowStockChip", "orderThese",
// "onHandList", "noStockOnHand", "noMatchingStock".

#include "services/stock/on_hand_view.h"
#include "shared/ui/load_sequence.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

namespace tandivo {
class EmptyState;
}
namespace tandivo::ui {
class SearchField;
}

namespace tandivo::stock {

class StockOnHandModel;

class StockOnHandPage : public QWidget
{
    Q_OBJECT
public:
    // From this many stock items on, the list is worked out off the interface thread.
    static constexpr qsizetype offThreadItems = 4000;
    // Rows the list lays out a turn.
    static constexpr int onHandBatchRows = 5000;

    explicit StockOnHandPage(QWidget *parent = nullptr);

    void setBook(std::shared_ptr<const StockBook> book);
    const OnHandFilter &filter() const { return m_filter; }
    void setLowOnly(bool lowOnly);
    StockOnHandModel *model() const { return m_model; }
    // True while a list worked out off the thread is still to come.
    bool isUpdating() const { return m_pending > 0; }

Q_SIGNALS:
    void orderRequested();
    // The list was shown for the current filters.
    void updated();

private:
    void fillLocations();
    void refresh();
    QCoro::Task<> refreshOffThread(int number, std::shared_ptr<const StockBook> book, OnHandFilter filter);
    void apply(const std::shared_ptr<const StockBook> &book, OnHandView view);

    std::shared_ptr<const StockBook> m_book;
    OnHandFilter m_filter;
    ui::LoadSequence m_updates;
    int m_pending = 0;

    QStackedWidget *m_states;
    EmptyState *m_noStock;
    QWidget *m_body;
    ui::SearchField *m_search;
    QComboBox *m_location;
    QPushButton *m_lowChip;
    QPushButton *m_order;
    QStackedWidget *m_results;
    QListView *m_list;
    QLabel *m_noMatchTitle;
    StockOnHandModel *m_model;
};

} // namespace tandivo::stock
