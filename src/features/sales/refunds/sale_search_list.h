#pragma once

// Finding a recorded sale by its number: a search box with a search button
// (Enter or the button searches for the trimmed text), and the sales found
// in the service's order, each with its number, customer, date, item count
// and "GHS" total, or the spinner, the empty state, or the failure with
// "Retry" (which searches again without a number).
//
// Object names: "<name>Search", "<name>SearchButton", the list "<name>List".

#include "data/models/sales_order.h"
#include "shared/icons.h"

#include <QCoro/QCoroTask>

#include <QWidget>

#include <functional>

class QLineEdit;

namespace tandivo::ui {
class RecordListView;
template <typename R> class RecordModel;
} // namespace tandivo::ui

namespace tandivo::sales {

struct SaleSearchOptions
{
    QString name;
    QString hint;
    QString emptyTitle;
    // The number column also names the kind ("INV-1   ·   Invoice").
    bool showKind = false;
    // The sales of a number ("" for all).
    std::function<QCoro::Task<QList<SalesOrder>>(QString orderNo)> find;
};

class SaleSearchList : public QWidget
{
    Q_OBJECT
public:
    SaleSearchList(SaleSearchOptions options, QWidget *parent = nullptr);

    // Searches for `orderNo` ("" for all).
    QCoro::Task<> load(QString orderNo);
    ui::RecordListView *list() const { return m_list; }
    QLineEdit *searchBox() const { return m_search; }

Q_SIGNALS:
    // A sale was chosen (a click, Enter or a double click on its row).
    void picked(const tandivo::SalesOrder &sale);

private:
    void pick(int row);

    SaleSearchOptions m_options;
    QLineEdit *m_search;
    ui::RecordModel<SalesOrder> *m_model;
    ui::RecordListView *m_list;
    // The number of the last search, which "Retry" repeats.
    QString m_query;
};

} // namespace tandivo::sales
